// Opens an address in the system's browser through the shell's opener, never inside the app's window. The
// shell checks the address against its own allow-list.
import { hostBridge, invoke, refusalText } from "./bridge";

export async function openInSystemBrowser(url: string): Promise<void> {
  const bridge = hostBridge();
  if (!bridge) throw new Error("The system browser can be opened only in the Orvanet app.");
  try {
    await invoke(bridge, "plugin:opener|open_url", { url });
  } catch (reason) {
    throw new Error(refusalText(reason));
  }
}
