// Urgent pushes for a phone. This build runs on the desktop and in browsers, where there is nothing to register:
// resuming and forgetting return at once, and the permission is never asked for outside the phone shell.
import { setPlatformDeps, type NotificationPermissionState } from "../../shell/platform";
import type { Session } from "../../core/api";

export async function resumeMobilePush(): Promise<void> {}

export async function forgetMobilePush(_session: Session | null): Promise<void> {}

export async function mobilePushPermission(_request: boolean): Promise<NotificationPermissionState> {
  return "unavailable";
}

setPlatformDeps({ mobilePushPermission });
