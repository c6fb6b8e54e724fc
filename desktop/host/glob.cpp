/*
 * Matches a whole text against a glob by tracking, for each pattern position in turn, the set of
 * text offsets that can be reached so far, with no backtracking. match_set parses a bracketed set
 * both to check that it is complete and to test one character against it.
 */
#include "glob.hpp"

#include <vector>

namespace orv::host {

namespace {

char fold(char c, bool ci) { return (ci && c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Matches one bracketed set at pattern[p] against c; sets `end` just past "]". False when the set is malformed.
bool match_set(std::string_view pat, std::size_t p, char c, bool ci, std::size_t& end, bool& matched) {
  std::size_t i = p + 1;
  bool negate = false;
  // Either '!' or '^' negates the set: "[!x]" matches any character but x.
  if (i < pat.size() && (pat[i] == '!' || pat[i] == '^')) negate = true, ++i;
  bool any = false;
  bool first = true;
  char fc = fold(c, ci);
  // A ']' right after the opening (or after the negation) is a member, not the end: "[]a]" holds
  // ']' and 'a'.
  while (i < pat.size() && (pat[i] != ']' || first)) {
    first = false;
    char lo = fold(pat[i], ci);
    // A '-' forms a range only when something other than ']' follows it, so "[a-]" holds 'a' and
    // '-'.
    if (i + 2 < pat.size() && pat[i + 1] == '-' && pat[i + 2] != ']') {
      char hi = fold(pat[i + 2], ci);
      if (fc >= lo && fc <= hi) any = true;
      i += 3;
    } else {
      if (fc == lo) any = true;
      ++i;
    }
  }
  // If no closing ']' appears before the pattern ends, the set is malformed.
  if (i >= pat.size()) return false;
  end = i + 1;
  matched = any != negate;
  return true;
}

}  // namespace

bool glob_match(std::string_view pat, std::string_view text, GlobOptions o) {
  // reach[j]: pattern position p can be at text position j.
  const std::size_t n = text.size();
  std::vector<char> cur(n + 1, 0), next(n + 1, 0);
  cur[0] = 1;
  std::size_t p = 0;
  while (p < pat.size()) {
    std::fill(next.begin(), next.end(), 0);
    std::size_t step = 1;
    if (pat[p] == '*') {
      bool crosses = o.star_crosses_slash;
      if (p + 1 < pat.size() && pat[p + 1] == '*') {
        crosses = true;
        step = 2;
      }
      bool run = false;
      // When a single "*" may not cross slashes, the run is cut after a '/' in the text. With
      // "*.txt" and "a/b.txt", the star reaches only offsets 0 and 1, so '.' meets '/' and the
      // match fails, while "**.txt" matches.
      for (std::size_t j = 0; j <= n; ++j) {
        if (cur[j]) run = true;
        if (run) next[j] = 1;
        if (j < n && !crosses && text[j] == '/') run = false;
      }
    } else if (pat[p] == '[') {
      std::size_t end = 0;
      bool probe = false;
      // The probe character is irrelevant: the call only checks completeness and sets end. That
      // also gives a valid step when no text offset is reachable below.
      if (!match_set(pat, p, 'a', false, end, probe)) {
        // A "[" that opens no complete set is literal.
        for (std::size_t j = 0; j < n; ++j)
          if (cur[j] && text[j] == '[') next[j + 1] = 1;
      } else {
        for (std::size_t j = 0; j < n; ++j) {
          // Without star_crosses_slash, a set never matches '/'.
          if (!cur[j] || (!o.star_crosses_slash && text[j] == '/')) continue;
          bool matched = false;
          match_set(pat, p, text[j], o.case_insensitive, end, matched);
          if (matched) next[j + 1] = 1;
        }
        step = end - p;
      }
    } else {
      char pc = fold(pat[p], o.case_insensitive);
      for (std::size_t j = 0; j < n; ++j)
        if (cur[j] && fold(text[j], o.case_insensitive) == pc) next[j + 1] = 1;
    }
    std::swap(cur, next);
    p += step;
  }
  // The match succeeds only when the whole pattern has consumed exactly the whole text.
  return cur[n] != 0;
}

}  // namespace orv::host
