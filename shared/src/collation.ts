// One fixed collator for orderings that follow collation rather than code units, so that the device
// and the service order alike whatever the machine's locale.
const COLLATOR = new Intl.Collator("en-US");

export function compareCollated(a: string, b: string): number {
  return COLLATOR.compare(a, b);
}
