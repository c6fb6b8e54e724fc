import { describe, expect, it } from "vitest";
import { updateConfigurationAllowed } from "../../../src/app/host/update-policy";

const b64 = (text: string) => Buffer.from(text, "utf8").toString("base64");
const KEY_TEXT =
  "untrusted comment: minisign public key 74590D0816543259\nRWRZMlQWCA1ZdM2Jh6agmJgFQT+lTRiI/BUIsBzOccQu6x5HvE+RmcxE\n";
const KEY = b64(KEY_TEXT);
const FEED = "https://orvanet.com/desktop/latest.json";

describe("updateConfigurationAllowed", () => {
  it.each([
    ["the maker's feed and a minisign key", FEED, KEY, true],
    ["a subdomain of the maker's domain", "https://downloads.orvanet.com/desktop/latest.json", KEY, true],
    ["upper-case host", "https://ORVANET.com/desktop/latest.json", KEY, true],
    ["plain http", "http://orvanet.com/desktop/latest.json", KEY, false],
    ["another host", "https://orvanet.com.evil.example/desktop/latest.json", KEY, false],
    ["a look-alike ending", "https://notorvanet.com/desktop/latest.json", KEY, false],
    ["user information", "https://user@orvanet.com/desktop/latest.json", KEY, false],
    ["a password", "https://:secret@orvanet.com/desktop/latest.json", KEY, false],
    ["no address", undefined, KEY, false],
    ["a placeholder address", "{{UPDATE_FEED}}", KEY, false],
    ["no key", FEED, undefined, false],
    ["a placeholder key", FEED, "REPLACE_ME", false],
    ["key text not in base64", FEED, KEY_TEXT, false],
    ["base64 without padding", FEED, KEY.replace(/=+$/, ""), false],
    ["another comment line", FEED, b64(KEY_TEXT.replace("minisign public key", "signify public key")), false],
    ["a short key line", FEED, b64("untrusted comment: minisign public key 1\nRWRZMlQWCA1Z\n"), false],
    ["a key line of another algorithm", FEED, b64(KEY_TEXT.replace("\nRW", "\nXX")), false],
    ["not UTF-8 inside", FEED, Buffer.from([0xff, 0xfe, 0x00]).toString("base64"), false],
  ])("%s", (_what, feed, key, allowed) => {
    expect(updateConfigurationAllowed(feed, key, "orvanet.com")).toBe(allowed);
  });
});
