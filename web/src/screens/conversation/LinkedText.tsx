// Text people wrote, with its website links made clickable; a link opens in the system's browser.
import { findWebsiteLinks } from "@orvanet/shared";
import type { ReactNode } from "react";
import { hostBridge, invoke } from "../../shell/bridge";

function open(href: string): void {
  const bridge = hostBridge();
  if (bridge) void invoke(bridge, "open_website", { url: href }).catch(() => {});
  else window.open(href, "_blank", "noopener,noreferrer");
}

export function LinkedText({ text }: { text: string }) {
  const parts: ReactNode[] = [];
  let at = 0;
  for (const link of findWebsiteLinks(text)) {
    if (link.href === null || link.start < at) continue;
    if (link.start > at) parts.push(text.slice(at, link.start));
    const href = link.href;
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
      </a>
    );
    at = link.start + link.text.length;
  }
  if (at < text.length) parts.push(text.slice(at));
  return <>{parts}</>;
}
