import "./utilities.css";

/** Joins the class names that are set: cx("ui-button", primary && "ui-button--primary"). */
export function cx(...names: (string | false | null | undefined)[]): string {
  let out = "";
  for (const name of names) if (name) out = out ? `${out} ${name}` : name;
  return out;
}
