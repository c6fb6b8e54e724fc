import { afterEach, describe, expect, it } from "vitest";
import {
  CREATE_COMPANY_KEY,
  FIRST_REQUEST_KEY,
  firstExamples,
  forgetFirstExamples,
  markFirstRequest,
  wantsNewCompany,
} from "../../../src/core/session/first-request";

afterEach(() => sessionStorage.clear());

describe("the new owner's first request", () => {
  it("keeps the person and at most three distinct, trimmed examples for this tab until forgotten", () => {
    markFirstRequest("p1", ["  Order laptops ", "", "Order laptops", "Book travel", "Pay invoice", "Fourth"]);
    expect(sessionStorage.getItem(FIRST_REQUEST_KEY)).toBe("p1");
    expect(firstExamples()).toEqual(["Order laptops", "Book travel", "Pay invoice"]);
    forgetFirstExamples();
    expect(firstExamples()).toEqual([]);
  });

  it("reads damaged storage as no examples", () => {
    for (const text of ["not json", "{}", '[1, {"a": 2}]']) {
      sessionStorage.setItem("orvanet.first-examples", text);
      expect(firstExamples()).toEqual([]);
    }
  });

  it("creates a company only for the exact mark", () => {
    expect(wantsNewCompany()).toBe(false);
    sessionStorage.setItem(CREATE_COMPANY_KEY, "true");
    expect(wantsNewCompany()).toBe(false);
    sessionStorage.setItem(CREATE_COMPANY_KEY, "1");
    expect(wantsNewCompany()).toBe(true);
  });
});
