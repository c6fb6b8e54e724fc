// The operator console's root, loaded on demand at "/admin". Signed out, it sends the person to sign in at "/"
// and marks the way back, so that the boot returns here afterwards.
import { loadSession } from "../core/session";
import { STAFF_RETURN } from "./boot-session";
import { copy } from "../copy";
import { CenteredPage } from "../ui/CenteredPage";

function signIn(): void {
  try {
    window.sessionStorage.setItem(STAFF_RETURN, "1");
  } catch {
    // Without the mark the person lands in the app and comes back by hand.
  }
  window.location.assign("/");
}

export default function StaffAdmin() {
  const session = loadSession();
  return (
    <CenteredPage plain as="section" className="boot-card" aria-labelledby="staff-title">
      <h1 id="staff-title">{copy.staff.title}</h1>
      {session ? (
        <p>{copy.staff.unavailable}</p>
      ) : (
        <>
          <p>{copy.staff.signInFirst}</p>
          <div className="boot-actions">
            <button type="button" className="button-primary" onClick={signIn}>
              {copy.staff.signIn}
            </button>
          </div>
        </>
      )}
    </CenteredPage>
  );
}
