// Text people wrote, with its website links made clickable; a link opens in the system's browser. A link the
// shell would not open (a local, private or non-web address) stays plain text, and a link the shell refuses
// after all is said so rather than doing nothing.
import { findWebsiteLinks } from "@orvanet/shared";
import type { ReactNode } from "react";
import { copy } from "../../copy";
import { openableWebsite, openWebsite } from "../../shell/website";
import { showToast } from "../../ui/frame";

function open(href: string): void {
  void openWebsite(href).then((outcome) => {
    if (outcome === "refused") showToast({ text: copy.conversation.linkRefused, tone: "error" });
    else if (outcome === "no-browser") showToast({ text: copy.conversation.linkNoBrowser, tone: "error" });
  });
}

export function LinkedText({ text }: { text: string }) {
  const parts: ReactNode[] = [];
  let at = 0;
  for (const link of findWebsiteLinks(text)) {
    const href = link.href === null ? null : openableWebsite(link.href);
    if (href === null || link.start < at) continue;
    if (link.start > at) parts.push(text.slice(at, link.start));
    parts.push(
      <a
        key={link.start}
        className="conv-link"
        href={href}
        target="_blank"
        rel="noopener noreferrer"
        onClick={(e) => {
          e.preventDefault();
          open(href);
        }}
      >
        {link.text}
      </a>,
    );
    at = link.start + link.text.length;
  }
  if (at < text.length) parts.push(text.slice(at));
  return <>{parts}</>;
}
