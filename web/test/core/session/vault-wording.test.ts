import { afterEach, describe, expect, it } from "vitest";
import { setLanguage } from "../../../src/copy";
import { vaultWording } from "../../../src/core/session/vault-wording";

afterEach(async () => {
  await setLanguage("en");
});

describe("the secret store's name in the shell's refusals", () => {
  it.each([
    ["Unlock the OS credential vault to sign in.", "Unlock your keyring (Secret Service) to sign in."],
    [
      "Unlock the OS credential vault to access Orvanet. Existing files were preserved.",
      "Unlock your keyring (Secret Service) to open Orvanet. Existing files were preserved.",
    ],
    ["The OS credential vault is unavailable.", "Your keyring (Secret Service) is not available."],
    [
      "The OS credential vault has no default collection.",
      expect.stringMatching(/^Your keyring \(Secret Service\) has no default collection .*Create one/),
    ],
    ["The storage folder is unavailable.", "The storage folder is unavailable."],
    ["toString", "toString"],
  ])("on Linux: %s", (shell, shown) => {
    expect(vaultWording(shell, true)).toEqual(shown);
  });

  it("elsewhere keeps the shell's own sentence", () => {
    expect(vaultWording("Unlock the OS credential vault to sign in.", false)).toBe(
      "Unlock the OS credential vault to sign in.",
    );
  });

  it("follows the chosen language", async () => {
    await setLanguage("de");
    expect(vaultWording("Unlock the OS credential vault to sign in.", true)).toBe(
      "Entsperre deinen Schlüsselbund (Secret Service), um dich anzumelden.",
    );
  });
});
