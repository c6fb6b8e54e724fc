import { describe, expect, it } from "vitest";
import { classifyText } from "../src/text-type";

describe("classifyText", () => {
  it.each<[string, string]>([
    ["FYI: the office is closed on Friday", "fyi"],
    ["Heads up, the printer is broken", "fyi"],
    ["Should we switch to the new supplier?", "decision"],
    ["Please approve the budget", "decision"],
    ["Vem har nyckeln till lagret?", "question"],
    ["Can you send me the invoice?", "request"],
    ["Send the invoice to Acme", "request"],
  ])("classifies %j as %s", (text, type) => {
    expect(classifyText(text)).toBe(type);
  });
});
