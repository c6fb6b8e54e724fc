// One card in the middle of the window under the product's mark: the sign-in, the introduction and the other
// screens shown instead of the frame. The boot draws it too, so it takes nothing from the rest of the design
// system.
import type { AriaRole, ReactNode } from "react";
import { copy } from "../copy";
import { BrandMark } from "./BrandMark";
import "./CenteredPage.css";

export interface CenteredPageProps {
  children: ReactNode;
  /** The card's width: 420 px, 520 px or 560 px at the most. */
  width?: "sm" | "md" | "lg";
  /** The boot's plainer card: no shadow, its content spaced by its own margins, the same at every window size. */
  plain?: boolean;
  /** The card is the page's main landmark, or a section of a page that has none. */
  as?: "main" | "section";
  role?: AriaRole;
  "aria-label"?: string;
  "aria-labelledby"?: string;
  /** Classes of the card. */
  className?: string;
}

export function CenteredPage({
  children,
  width = "sm",
  plain = false,
  as: Card = "main",
  className,
  ...aria
}: CenteredPageProps) {
  const page = ["ui-centered-page", `ui-centered-page--${width}`, plain ? "ui-centered-page--plain" : ""];
  return (
    <div className={page.join(" ").trim()}>
      <Card className={className ? `ui-centered-page__card ${className}` : "ui-centered-page__card"} {...aria}>
        <div className="boot-lockup">
          <BrandMark />
          <span>{copy.shell.productName}</span>
        </div>
        {children}
      </Card>
    </div>
  );
}
