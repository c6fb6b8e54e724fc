// The administrator's step to connect the company's directory is offered once per account, while local storage
// marks the account pending.
const PREFIX = "orvanet.connect-company:";

function local(): Storage | null {
  try {
    return globalThis.localStorage ?? null;
  } catch {
    return null;
  }
}

export function needsConnectionOnboarding(account: string): boolean {
  try {
    return local()?.getItem(PREFIX + account) === "pending";
  } catch {
    return false;
  }
}

export function finishConnectionOnboarding(account: string): void {
  try {
    local()?.removeItem(PREFIX + account);
  } catch {
    // The step may then be offered once more; it can always be put off.
  }
}
