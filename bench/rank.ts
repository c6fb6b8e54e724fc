// Ranking one request against 100, 1,000 and 10,000 subjects with 200 learnt examples. Prints median milliseconds.
// Run: npx tsx bench/rank.ts
import { scopedRoutingExamples, semanticRank, type RankSubject } from "../shared/src/ranking";
import type { RoutingExample } from "../shared/src/records";
import { medianMs } from "./support";

const WORDS = (
  "invoice payroll lamp mailers print shop espresso grinder warehouse courier contract supplier website booking " +
  "repair design branding freight refund laptop printer kalender lease insurance social hiring candidate office " +
  "garden fleet van tyres catering menu kitchen cleaning security alarm keys badge parking travel hotel flight " +
  "visa tax audit budget forecast pricing discount loyalty newsletter podcast video photo studio event venue"
).split(" ");

let seed = 42;
function rand(n: number): number {
  seed = (seed * 1103515245 + 12345) % 2147483648;
  return seed % n;
}
const word = () => WORDS[rand(WORDS.length)]!;
const phrase = (n: number) => Array.from({ length: n }, word).join(" ");

function makeSubjects(tag: string, count = 1000): RankSubject[] {
  return Array.from({ length: count }, (_, i) => ({
    id: `a_${tag}${i}`,
    name: `${phrase(1 + rand(3))} ${tag}${i}`,
    aliases: Array.from({ length: rand(3) }, () => phrase(1 + rand(2))),
    ...(i % 10 === 0 ? { brand: `Brand${i}` } : {}),
  }));
}

const NOW = "2026-06-01T12:00:00.000Z";
const subjects = makeSubjects("s");
const examples: RoutingExample[] = Array.from({ length: 200 }, (_, i) => ({
  sourceId: `i_${i}`,
  companyId: "co",
  body: `Please ${phrase(6 + rand(10))} before friday`,
  areaId: subjects[rand(subjects.length)]!.id,
  updatedAt: new Date(Date.parse(NOW) - i * 3_600_000).toISOString(),
}));
const body =
  "Hi team, the espresso grinder in the kitchen is jammed again and the courier invoice for the mailers " +
  "from the print shop is still unpaid. Could someone look at it before the event on Friday?";

const runs = 51;
// Floor: one normalisation pass over every name, alias and example text, without any matching.
const texts = [...subjects.flatMap((s) => [s.name, ...s.aliases]), ...examples.map((e) => e.body)];
const floor = medianMs(runs, () => {
  for (const t of texts)
    t.normalize("NFKD")
      .replace(/\p{M}+/gu, "")
      .toLowerCase()
      .replace(/[^\p{L}\p{N}]+/gu, " ");
});
const warm = medianMs(runs, () => semanticRank(body, subjects, examples));
const scoped = medianMs(runs, () => {
  const chosen = scopedRoutingExamples(
    examples,
    "co",
    subjects.map((s) => s.id),
    NOW,
    body,
  );
  semanticRank(body, subjects, chosen);
});
// Fresh subject names every run, so none of their features are reused.
const coldSets = Array.from({ length: runs }, (_, i) => makeSubjects(`c${i}x`));
const cold = medianMs(runs, (i) => semanticRank(body, coldSets[i]!, examples));

console.log(`normalisation floor (1,000 subjects + 200 examples): ${floor.toFixed(2)} ms`);
console.log(`semanticRank, 1,000 subjects, 200 examples (warm): ${warm.toFixed(2)} ms`);
console.log(`semanticRank, 1,000 new subjects, 200 examples (cold): ${cold.toFixed(2)} ms`);
console.log(`scopedRoutingExamples + semanticRank (warm): ${scoped.toFixed(2)} ms`);

// Warm ranking across subject-set sizes: the feature cache must hold a whole set, or every call is cold.
for (const count of [100, 1_000, 10_000]) {
  const set = makeSubjects(`n${count}x`, count);
  const setTexts = [...set.flatMap((s) => [s.name, ...s.aliases]), ...examples.map((e) => e.body)];
  const setFloor = medianMs(21, () => {
    for (const t of setTexts)
      t.normalize("NFKD")
        .replace(/\p{M}+/gu, "")
        .toLowerCase()
        .replace(/[^\p{L}\p{N}]+/gu, " ");
  });
  semanticRank(body, set, examples);
  const setWarm = medianMs(21, () => semanticRank(body, set, examples));
  console.log(
    `semanticRank, ${count.toLocaleString("en-US")} subjects (warm): ${setWarm.toFixed(2)} ms (normalisation floor ${setFloor.toFixed(2)} ms)`,
  );
}
