// The browser stage needs Debian's Chromium.
import { requireNeeds, runnable } from "../stage";

/** The Chromium the browser suites drive; ORVANET_TEST_CHROMIUM names another one (the stage's own test uses it). */
export const CHROMIUM = process.env.ORVANET_TEST_CHROMIUM || "/usr/bin/chromium";

export default requireNeeds("browser", () => [
  {
    what: `Chromium at ${CHROMIUM}`,
    met: () => runnable(CHROMIUM),
    fix: "install the Debian package chromium (scripts/install-deps does)",
  },
]);
