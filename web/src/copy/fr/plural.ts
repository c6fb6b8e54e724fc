// French uses the singular for 0 and 1.
export const plural = (n: number, one: string, many: string): string => `${n} ${n <= 1 ? one : many}`;
