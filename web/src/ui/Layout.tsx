// Page structure: a page with its header and scrolling body, panels inside it, the sidebar layout that turns the
// sidebar into a drawer below 760 px, and a list-and-detail split that shows one side at a time there.
import { useEffect, useId, useState, type ReactNode, type Ref } from "react";
import { cx } from "./cx";
import { Sheet } from "./Dialog";
import "./Layout.css";

/** Window widths below this collapse the sidebar and the list-and-detail split. */
export const NARROW_WIDTH = 760;
const NARROW_QUERY = `(max-width: ${NARROW_WIDTH - 0.02}px)`;

function narrowNow(): boolean {
  try {
    return (
      typeof window !== "undefined" &&
      typeof window.matchMedia === "function" &&
      window.matchMedia(NARROW_QUERY).matches
    );
  } catch {
    return false;
  }
}

/** Whether the window is narrower than 760 px; follows resizes. */
export function useNarrow(): boolean {
  const [narrow, setNarrow] = useState(narrowNow);
  useEffect(() => {
    if (typeof window === "undefined" || typeof window.matchMedia !== "function") return;
    const media = window.matchMedia(NARROW_QUERY);
    const update = () => setNarrow(media.matches);
    update();
    media.addEventListener?.("change", update);
    return () => media.removeEventListener?.("change", update);
  }, []);
  return narrow;
}

export interface PageProps {
  title: ReactNode;
  subtitle?: ReactNode;
  /** Before the title: a back button, an avatar. */
  leading?: ReactNode;
  /** Buttons at the end of the header. */
  actions?: ReactNode;
  /** A row under the header (filters, tabs, search). */
  toolbar?: ReactNode;
  children: ReactNode;
  footer?: ReactNode;
  /** False when the body holds its own scroller (a VirtualList): the body then only fills the space. */
  scroll?: boolean;
  /** Keeps the body to a readable width, centred. */
  readable?: boolean;
  level?: 1 | 2;
  /** The title, to take focus when the page opens: focusable by script, not a Tab stop. */
  titleRef?: Ref<HTMLHeadingElement>;
  className?: string;
}

export function Page({
  title,
  subtitle,
  leading,
  actions,
  toolbar,
  children,
  footer,
  scroll = true,
  readable = false,
  level = 1,
  titleRef,
  className,
}: PageProps) {
  const id = useId();
  const Heading = level === 1 ? "h1" : "h2";
  return (
    <section className={cx("ui-page", className)} aria-labelledby={`${id}-title`}>
      <header className="ui-page__header">
        {leading ? <div className="ui-page__leading">{leading}</div> : null}
        <div className="ui-page__titles">
          <Heading className="ui-page__title" id={`${id}-title`} ref={titleRef} tabIndex={titleRef ? -1 : undefined}>
            {title}
          </Heading>
          {subtitle ? <p className="ui-page__subtitle">{subtitle}</p> : null}
        </div>
        {actions ? <div className="ui-page__actions">{actions}</div> : null}
      </header>
      {toolbar ? <div className="ui-page__toolbar">{toolbar}</div> : null}
      <div
        className={cx(
          "ui-page__body",
          scroll ? "ui-page__body--scroll" : "ui-page__body--fill",
          readable && "ui-page__body--readable",
        )}
      >
        {readable ? <div className="ui-page__readable">{children}</div> : children}
      </div>
      {footer ? <footer className="ui-page__footer">{footer}</footer> : null}
    </section>
  );
}

export interface PanelProps {
  title?: ReactNode;
  /** The panel's name when it has no visible title. */
  label?: string;
  description?: ReactNode;
  actions?: ReactNode;
  children: ReactNode;
  /** No padding around the body (a list that runs edge to edge). */
  flush?: boolean;
  level?: 2 | 3;
  className?: string;
}

export function Panel({
  title,
  label,
  description,
  actions,
  children,
  flush = false,
  level = 2,
  className,
}: PanelProps) {
  const id = useId();
  const Heading = level === 2 ? "h2" : "h3";
  return (
    <section
      className={cx("ui-panel", className)}
      aria-labelledby={title ? `${id}-title` : undefined}
      aria-label={title ? undefined : label}
    >
      {title || actions ? (
        <header className="ui-panel__header">
          <div className="ui-panel__titles">
            {title ? (
              <Heading className="ui-panel__title" id={`${id}-title`}>
                {title}
              </Heading>
            ) : null}
            {description ? <p className="ui-panel__description">{description}</p> : null}
          </div>
          {actions ? <div className="ui-panel__actions">{actions}</div> : null}
        </header>
      ) : null}
      <div className={cx("ui-panel__body", flush && "ui-panel__body--flush")}>{children}</div>
    </section>
  );
}

export interface SidebarLayoutProps {
  sidebar: ReactNode;
  /** The sidebar's name (its landmark, and the drawer's title when narrow). */
  sidebarLabel: string;
  /** A bar across the top (the top bar), outside the sidebar. */
  top?: ReactNode;
  children: ReactNode;
  /** The main landmark's name. */
  mainLabel?: string;
  /** Narrow windows only: whether the sidebar drawer is open. */
  sidebarOpen?: boolean;
  onSidebarOpenChange?: (open: boolean) => void;
  /** "nav" (default) for a sidebar of places, "aside" for complementary content. */
  sidebarAs?: "nav" | "aside";
  className?: string;
}

/** Sidebar beside the main area; below 760 px the sidebar leaves and opens as a drawer from the left instead. */
export function SidebarLayout({
  sidebar,
  sidebarLabel,
  top,
  children,
  mainLabel,
  sidebarOpen = false,
  onSidebarOpenChange,
  sidebarAs = "nav",
  className,
}: SidebarLayoutProps) {
  const narrow = useNarrow();
  const Side = sidebarAs;
  useEffect(() => {
    // Widening the window closes a drawer that is no longer needed.
    if (!narrow && sidebarOpen) onSidebarOpenChange?.(false);
  }, [narrow, sidebarOpen, onSidebarOpenChange]);
  return (
    <div className={cx("ui-sidebar-layout", narrow && "ui-sidebar-layout--narrow", className)}>
      {top ? <div className="ui-sidebar-layout__top">{top}</div> : null}
      <div className="ui-sidebar-layout__body">
        {narrow ? null : (
          <Side className="ui-sidebar-layout__sidebar" aria-label={sidebarLabel}>
            {sidebar}
          </Side>
        )}
        <main className="ui-sidebar-layout__main" aria-label={mainLabel}>
          {children}
        </main>
      </div>
      {narrow ? (
        <Sheet
          open={sidebarOpen}
          onOpenChange={(open) => onSidebarOpenChange?.(open)}
          title={sidebarLabel}
          titleHidden
          side="left"
          size="sm"
          className="ui-sidebar-drawer"
        >
          <Side className="ui-sidebar-drawer__content" aria-label={sidebarLabel}>
            {sidebar}
          </Side>
        </Sheet>
      ) : null}
    </div>
  );
}

export interface SplitPaneProps {
  list: ReactNode;
  detail: ReactNode;
  listLabel: string;
  /** The detail side's region name; leave it out when the detail is a region with its own name (a Page). */
  detailLabel?: string;
  /** Narrow windows show one side: the detail when true, else the list. */
  showDetail: boolean;
  /** The list column's width on wide windows. */
  listWidth?: "sm" | "md" | "lg";
  className?: string;
}

export function SplitPane({
  list,
  detail,
  listLabel,
  detailLabel,
  showDetail,
  listWidth = "md",
  className,
}: SplitPaneProps) {
  return (
    <div
      className={cx(
        "ui-split-pane",
        `ui-split-pane--${listWidth}`,
        showDetail ? "ui-split-pane--detail" : "ui-split-pane--list",
        className,
      )}
    >
      <section className="ui-split-pane__list" aria-label={listLabel}>
        {list}
      </section>
      {detailLabel ? (
        <section className="ui-split-pane__detail" aria-label={detailLabel}>
          {detail}
        </section>
      ) : (
        <div className="ui-split-pane__detail">{detail}</div>
      )}
    </div>
  );
}
