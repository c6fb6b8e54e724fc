// A search box: the label is for assistive technology, a clear button shows once there is text, and Escape
// clears the text first (a second Escape is left to the page).
import { forwardRef, useRef, type InputHTMLAttributes, type KeyboardEvent } from "react";
import { copy } from "../copy";
import { IconButton } from "./Button";
import { TextField } from "./Field";
import { Icon } from "./Icon";

export interface SearchFieldProps extends Omit<
  InputHTMLAttributes<HTMLInputElement>,
  "value" | "onChange" | "type" | "size" | "onSubmit"
> {
  /** The field's accessible name (not shown). */
  label: string;
  value: string;
  onValueChange: (value: string) => void;
  /** Enter pressed. */
  onSubmit?: (value: string) => void;
  size?: "sm" | "md" | "lg";
  className?: string;
}

export const SearchField = forwardRef<HTMLInputElement, SearchFieldProps>(function SearchField(
  { label, value, onValueChange, onSubmit, size = "md", className, onKeyDown, ...input },
  ref,
) {
  const own = useRef<HTMLInputElement | null>(null);
  const setRef = (node: HTMLInputElement | null) => {
    own.current = node;
    if (typeof ref === "function") ref(node);
    else if (ref) ref.current = node;
  };
  const keyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    onKeyDown?.(event);
    if (event.defaultPrevented) return;
    if (event.key === "Escape" && value !== "") {
      event.preventDefault();
      event.stopPropagation();
      onValueChange("");
    } else if (event.key === "Enter" && onSubmit) {
      event.preventDefault();
      onSubmit(value);
    }
  };
  return (
    <TextField
      ref={setRef}
      {...input}
      type="search"
      role="searchbox"
      label={label}
      labelHidden
      size={size}
      className={className}
      value={value}
      onChange={(event) => onValueChange(event.target.value)}
      onKeyDown={keyDown}
      leading={<Icon name="search" />}
      trailing={
        value !== "" ? (
          <IconButton
            size="sm"
            className="ui-search__clear"
            label={copy.ui.clear}
            icon={<Icon name="close" size={14} />}
            tooltip={false}
            onClick={() => {
              onValueChange("");
              // The button leaves with the text: keep the person in the field.
              own.current?.focus();
            }}
          />
        ) : null
      }
    />
  );
});
