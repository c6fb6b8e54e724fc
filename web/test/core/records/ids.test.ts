import { afterEach, describe, expect, it } from "vitest";
import { ID_ALPHABET, id, isClientId, setIdSource, TALK_ID_PATTERN } from "../../../src/core/records/ids";

// Independent reference: BigInt base-32 digits mapped onto the Crockford alphabet.
function expectedTime(ms: number): string {
  const digits = (BigInt(ms) % 32n ** 10n).toString(32).padStart(10, "0");
  return [...digits].map((d) => ID_ALPHABET[parseInt(d, 32)]).join("");
}

const fixedBytes = (bytes: number[]) => () => Uint8Array.from(bytes);

afterEach(() => setIdSource());

describe("id", () => {
  it.each([
    ["the epoch", 0],
    ["just below 2^32", 2 ** 32 - 1],
    ["a present-day clock", 1_767_225_600_123],
    ["the wrap at 32^10", 32 ** 10 + 5],
  ])("writes the time part for %s", (_name, ms) => {
    setIdSource({ now: () => ms, randomBytes: fixedBytes(new Array(16).fill(0)) });
    expect(id("op")).toBe(`op_${expectedTime(ms)}0000000000000000`);
  });

  it("reduces each random byte modulo 32", () => {
    setIdSource({
      now: () => 0,
      randomBytes: fixedBytes([0, 1, 9, 10, 17, 31, 32, 33, 63, 64, 127, 128, 200, 223, 254, 255]),
    });
    expect(id("i")).toBe("i_0000000000" + "019AHZ01Z0Z08ZYZ");
  });

  it("orders ids by creation time as text, across digit and 32-bit boundaries", () => {
    const clocks = [999, 1000, 2 ** 32 - 1, 2 ** 32, 1_767_225_600_000, 1_767_225_600_001, 4_102_444_800_000];
    const made = clocks.map((ms) => {
      setIdSource({ now: () => ms, randomBytes: fixedBytes(new Array(16).fill(255)) });
      return id("e");
    });
    const later = clocks.slice(1).map((ms, i) => {
      setIdSource({ now: () => ms, randomBytes: fixedBytes(new Array(16).fill(0)) });
      return id("e") > made[i]!;
    });
    expect([...made].sort()).toEqual(made);
    expect(later.every(Boolean)).toBe(true);
  });

  it("makes 26 alphabet characters after the prefix from the real sources", () => {
    const made = id("att");
    expect(made).toMatch(/^att_[0-9A-HJKMNP-TV-Z]{26}$/);
    expect(isClientId(made, "att")).toBe(true);
    expect(id("att")).not.toBe(made);
  });

  it("refuses a random source that returns too few bytes", () => {
    setIdSource({ randomBytes: fixedBytes([1, 2, 3]) });
    expect(() => id("op")).toThrow();
  });
});

describe("isClientId", () => {
  const good = "tk_01JH0000000000000000000000";
  it.each<[string, unknown, string, boolean]>([
    ["a valid talk id", good, "tk", true],
    ["another prefix", good, "tm", false],
    ["a prefix that only starts the same", "tkx_01JH0000000000000000000000", "tk", false],
    ["25 characters", good.slice(0, -1), "tk", false],
    ["27 characters", good + "0", "tk", false],
    ["lower case", good.toLowerCase(), "tk", false],
    ["a letter outside the alphabet (I)", "tk_01JH000000000000000000000I", "tk", false],
    ["a letter outside the alphabet (U)", "tk_01JH000000000000000000000U", "tk", false],
    ["surrounding space", ` ${good}`, "tk", false],
    ["a trailing line end", `${good}\n`, "tk", false],
    ["a number", 12, "tk", false],
    ["null", null, "tk", false],
    ["an empty prefix", "_01JH0000000000000000000000", "", false],
    ["a prefix with pattern characters", "a.b_01JH0000000000000000000000", "a.b", true],
    ["a pattern prefix does not match loosely", "aXb_01JH0000000000000000000000", "a.b", false],
  ])("%s", (_name, value, prefix, expected) => {
    expect(isClientId(value, prefix)).toBe(expected);
  });

  it("agrees with the talk pattern", () => {
    expect(TALK_ID_PATTERN.test(good)).toBe(true);
    expect(TALK_ID_PATTERN.test(good.replace("tk_", "tm_"))).toBe(false);
  });
});
