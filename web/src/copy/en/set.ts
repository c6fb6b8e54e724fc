export const set = {
  aiMatchingPaused:
    "AI matching has reached this month’s limit. Requests are matched the basic way until next month; nothing is lost.",
  aiMatchingPausedToday:
    "AI matching is paused until tomorrow: today’s limit is reached. Requests are matched the basic way meanwhile; nothing is lost.",
};
