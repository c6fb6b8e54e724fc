// The browser page "/desktop-sign-in": the sign-in e-mail opened in a browser hands its link to the desktop app.
import { copy } from "../../copy";
import { CenteredPage } from "../../ui/CenteredPage";

export function DesktopSignInHandoff({ link }: { link: string }) {
  return (
    <CenteredPage plain as="section" className="boot-card">
      <h1>{copy.accounts.desktopHandoffTitle}</h1>
      {link ? (
        <>
          <p>{copy.accounts.desktopHandoffBody}</p>
          <div className="boot-actions">
            <a className="button-primary" href={link}>
              {copy.accounts.desktopHandoffOpen}
            </a>
          </div>
        </>
      ) : (
        <p role="alert">{copy.accounts.desktopHandoffInvalid}</p>
      )}
    </CenteredPage>
  );
}
