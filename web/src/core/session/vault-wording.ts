// The shell names the device's secret store as its Windows build does ("the OS credential vault"); on Linux that
// store is the person's keyring, reached through the Secret Service, and the page says so in their language.
import { copy } from "../../copy";
import { onLinux } from "../../shell/platform";

const KEYRING: Record<string, () => string> = {
  "Unlock the OS credential vault to sign in.": () => copy.core.keyringUnlockToSignIn,
  "Unlock the OS credential vault to access Orvanet. Existing files were preserved.": () =>
    copy.core.keyringUnlockStore,
  "The OS credential vault is unavailable.": () => copy.core.keyringUnavailable,
  "The OS credential vault has no default collection.": () => copy.core.keyringNoDefault,
};

/** A refusal of the shell's secure storage as this desktop names its secret store; any other text as it is. */
export function vaultWording(message: string, linux: boolean = onLinux()): string {
  const text = linux && Object.hasOwn(KEYRING, message) ? KEYRING[message] : undefined;
  return text ? text() : message;
}
