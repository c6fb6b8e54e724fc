// The shortcuts and help sheet: the keys of the frame, the ways to start, and the introduction once more.
import { copy } from "../../copy";
import { Button, Dialog, KeyCombo } from "../../ui";

export interface ShortcutsProps {
  onClose(): void;
  restricted: boolean;
  /** In the desktop program: its system-wide Box key and its window keys. */
  desktop: boolean;
  /** Ctrl+. opens the company menu only while several companies are held. */
  severalCompanies: boolean;
  /** Whether talks and brainstorms can be started here. */
  talks: boolean;
  onStart(kind: "write" | "talk" | "brainstorm"): void;
  onShowIntro(): void;
}

const mod = () => (typeof navigator !== "undefined" && /Mac/.test(navigator.platform) ? "⌘" : "Ctrl");

type Row = [combos: string[][], what: string];

/** Every key the window answers to, as it acts for this person here. */
export function shortcutRows(props: Pick<ShortcutsProps, "restricted" | "desktop" | "severalCompanies">): Row[] {
  const m = mod();
  const rows: Row[] = [[[[m, "Space"]], copy.frame.keyWrite]];
  if (props.desktop) rows.push([[[m, "Shift", "Space"]], copy.frame.keyWriteAnywhere]);
  rows.push(
    [[[m, "Enter"]], copy.frame.keySend],
    [[[m, "F"]], copy.frame.keySearch],
    [[[m, ","]], copy.frame.keySettings],
  );
  if (props.severalCompanies) rows.push([[[m, "."]], copy.frame.keyCompanies]);
  if (!props.restricted) rows.push([[["M"]], copy.frame.keySubjects]);
  rows.push([[[m, "Z"]], copy.frame.keyUndo], [[["?"], ["F1"]], copy.frame.keyHelp], [[["Esc"]], copy.frame.keyClose]);
  if (props.desktop) rows.push([[[m, "W"]], copy.frame.keyCloseWindow], [[[m, "Q"]], copy.shell.trayQuit]);
  return rows;
}

export function Shortcuts(props: ShortcutsProps) {
  const rows = shortcutRows(props);
  return (
    <Dialog
      open
      onOpenChange={(open) => !open && props.onClose()}
      title={copy.frame.helpTitle}
      description={copy.frame.helpIntro}
      size="md"
      footer={
        <Button variant="ghost" onClick={props.onShowIntro}>
          {copy.shell.showIntroAgain}
        </Button>
      }
    >
      <div className="ui-stack">
        <div className="ui-row">
          <Button variant="primary" onClick={() => props.onStart("write")}>
            {copy.frame.keyWrite}
          </Button>
          {props.talks ? <Button onClick={() => props.onStart("talk")}>{copy.frame.startTalk}</Button> : null}
          {props.talks ? (
            <Button onClick={() => props.onStart("brainstorm")}>{copy.frame.startBrainstorm}</Button>
          ) : null}
        </div>
        <table className="frame-keys">
          <caption className="ui-visually-hidden">{copy.frame.keysCaption}</caption>
          <tbody>
            {rows.map(([combos, what]) => (
              <tr key={what}>
                <th scope="row">
                  {combos.map((keys, i) => (
                    <span key={keys.join("+")}>
                      {i > 0 ? ` ${copy.frame.keyOr} ` : null}
                      <KeyCombo keys={keys} />
                    </span>
                  ))}
                </th>
                <td>{what}</td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
    </Dialog>
  );
}
