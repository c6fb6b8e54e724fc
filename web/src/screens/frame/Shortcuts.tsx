// The shortcuts and help sheet: the keys of the frame, the ways to start, and the introduction once more.
import { copy } from "../../copy";
import { Button, Dialog, KeyCombo } from "../../ui";

export interface ShortcutsProps {
  onClose(): void;
  restricted: boolean;
  /** Whether talks and brainstorms can be started here. */
  talks: boolean;
  onStart(kind: "write" | "talk" | "brainstorm"): void;
  onShowIntro(): void;
}

const mod = () => (typeof navigator !== "undefined" && /Mac/.test(navigator.platform) ? "⌘" : "Ctrl");

export function Shortcuts(props: ShortcutsProps) {
  const rows: [string[], string][] = [
    [[mod(), "Space"], copy.frame.keyWrite],
    [[mod(), ","], copy.frame.settings],
    [["?"], copy.frame.keyHelp],
    [["Esc"], copy.frame.keyClose],
  ];
  if (!props.restricted) rows.push([["M"], copy.frame.keySubjects]);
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
            {rows.map(([keys, what]) => (
              <tr key={what}>
                <th scope="row">
                  <KeyCombo keys={keys} />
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
