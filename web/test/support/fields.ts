// What a form says about its fields before anything is sent: each labelled control's label, whether the control
// says it is required, and whether the label shows the mark.
export function requiredMarks(within: ParentNode): [string, boolean, boolean][] {
  return [...within.querySelectorAll<HTMLLabelElement>("label.ui-field__label[for]")].map((label) => {
    const control = document.getElementById(label.htmlFor);
    const shown = label.closest(".ui-field")?.querySelector(".ui-field__required") != null;
    return [label.textContent ?? "", control?.getAttribute("aria-required") === "true", shown];
  });
}
