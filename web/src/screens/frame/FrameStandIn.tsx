// A plain frame that the screens plug into until the full frame replaces it: a place switcher, the place shown,
// the item page and overlay slots, the update notice and install cover, and the transient and link notices.
import { useEffect, useRef } from "react";
import { copy } from "../../copy";
import { BrandMark } from "./BootScreen";
import { ITEM_PAGE, OVERLAY_TABLE, PLACE_TABLE } from "./places";
import type { FrameProps, ScreenProps } from "./types";
import "./frame.css";

export function LinkNotices({ linkNotice, actions }: FrameProps) {
  if (linkNotice === null) return null;
  if (linkNotice === "checking") {
    return (
      <p className="frame-notice" role="status">
        {copy.shell.linkChecking}
      </p>
    );
  }
  return (
    <div className="frame-notice" role="alert">
      <span>{linkNotice === "unavailable" ? copy.shell.linkUnavailable : copy.shell.reviewLinkUnavailable}</span>
      <button type="button" className="frame-button" onClick={() => actions.dismissLinkNotice()}>
        {copy.shell.dismiss}
      </button>
    </div>
  );
}

/** The update's state: ready with its install button, preparing, or installed with a restart. */
export function UpdateNotice({ update, actions }: Pick<FrameProps, "update" | "actions">) {
  if (update.status === "idle" || update.status === "downloading") return null;
  return (
    <div className="frame-update">
      <p role="status" aria-live="polite">
        {update.status === "ready" && update.manual ? (
          update.manual === "reinstall" ? (
            copy.shell.updateAsInstalled
          ) : (
            copy.shell.updateWithPackageManager
          )
        ) : update.status === "ready" ? (
          <>
            {copy.shell.updateReady}
            <button type="button" className="frame-button" onClick={() => void actions.installUpdate()}>
              {copy.shell.installUpdate}
            </button>
          </>
        ) : update.status === "installing" ? (
          copy.shell.preparingUpdate
        ) : (
          <>
            {copy.shell.updateInstalled}
            <button type="button" className="frame-button" onClick={() => void actions.restartApp().catch(() => {})}>
              {copy.shell.restartNow}
            </button>
          </>
        )}
      </p>
      {update.status === "ready" && update.error ? <p role="alert">{update.error}</p> : null}
    </div>
  );
}

/** The cover over the whole window while an update installs; it takes the focus. */
export function InstallCover() {
  const cover = useRef<HTMLDivElement>(null);
  useEffect(() => cover.current?.focus(), []);
  return (
    <div ref={cover} className="install-cover" role="status" tabIndex={-1}>
      {copy.shell.installingUpdate}
    </div>
  );
}

export function FrameStandIn(props: FrameProps) {
  const { nav, actions, notice, update, session } = props;
  const frame = useRef<HTMLElement>(null);
  const installing = update.status === "installing";
  // Nothing beneath the cover takes input while an update installs.
  useEffect(() => {
    if (frame.current) frame.current.inert = installing;
  }, [installing]);

  const screen: ScreenProps = props;
  const shown = PLACE_TABLE.filter((row) => row.shown?.(screen) ?? true);
  const place = PLACE_TABLE.find((row) => row.id === nav.designNav) ?? PLACE_TABLE[0]!;
  const overlay = OVERLAY_TABLE.find((row) => row.id === nav.overlay);
  return (
    <>
      <main
        ref={frame}
        className="frame"
        aria-label={copy.shell.productName}
        data-overlay={nav.overlay}
        data-item={nav.openItemId ?? ""}
      >
        <LinkNotices {...props} />
        <header className="frame-header">
          <span className="boot-lockup">
            <BrandMark />
            <span>{copy.shell.productName}</span>
          </span>
          <span className="frame-header__status">{session ? copy.shell.frameSignedIn : copy.shell.frameSignedOut}</span>
          {/* ---- company menu (sign-in) ---- */}
          {props.companyMenu ?? null}
        </header>
        {!session && props.signInError ? (
          <p className="frame-notice" role="alert">
            {props.signInError}
          </p>
        ) : null}
        <nav className="frame-places" aria-label={copy.frame.places}>
          {shown.map((row) => (
            <button
              key={row.id}
              type="button"
              className="frame-places__place"
              aria-current={row.id === place.id ? "page" : undefined}
              onClick={() => actions.showPlace(row.id)}
            >
              {row.label()}
            </button>
          ))}
        </nav>
        <section className="frame-place" aria-label={place.label()} data-place={nav.designNav}>
          {place.render(screen)}
        </section>
        {nav.openItemId !== null ? ITEM_PAGE(screen, nav.openItemId) : null}
        <UpdateNotice update={update} actions={actions} />
        <div className="frame-toast" role="status" aria-live="polite">
          {notice !== null ? (
            <button
              type="button"
              className="frame-notice frame-notice--transient"
              onClick={() => actions.dismissNotice()}
            >
              {notice}
            </button>
          ) : null}
        </div>
        {overlay ? overlay.render(screen) : null}
      </main>
      {installing ? <InstallCover /> : null}
    </>
  );
}
