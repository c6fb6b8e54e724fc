// The Outlook daily check's waiting count for the review number: 0 without a token or offline. This build
// reaches no Outlook service, so nothing waits there either way.
export function useOutlookReviewCount(_token: string | null, _online: boolean): number {
  return 0;
}
