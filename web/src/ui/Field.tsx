// A labelled control with its hint and error. The control is described by the hint and the error (in that
// order) and is marked invalid while an error shows.
import {
  forwardRef,
  useId,
  useLayoutEffect,
  useRef,
  type InputHTMLAttributes,
  type ReactNode,
  type SelectHTMLAttributes,
  type TextareaHTMLAttributes,
} from "react";
import { copy } from "../copy";
import "./Field.css";
import { cx } from "./cx";

export interface FieldParts {
  id: string;
  describedBy: string | undefined;
  invalid: boolean;
  required: boolean;
}

export interface FieldProps {
  label: ReactNode;
  hint?: ReactNode;
  error?: ReactNode;
  /** Marks the label "Optional". */
  optional?: boolean;
  /**
   * Marks the label "Required" and the control as required, before anything is sent. The control gets no
   * native `required`: the form's own refusal says what is missing, in the screen's language.
   */
  required?: boolean;
  /** Keeps the label for assistive technology only. */
  labelHidden?: boolean;
  id?: string;
  className?: string;
  children: (parts: FieldParts) => ReactNode;
}

export function Field({
  label,
  hint,
  error,
  optional,
  required = false,
  labelHidden,
  id,
  className,
  children,
}: FieldProps) {
  const auto = useId();
  const controlId = id ?? `field-${auto}`;
  const hintId = hint ? `${controlId}-hint` : undefined;
  const errorId = error ? `${controlId}-error` : undefined;
  const describedBy = [hintId, errorId].filter(Boolean).join(" ") || undefined;
  const labelled = (
    <label className={cx("ui-field__label", labelHidden && "ui-visually-hidden")} htmlFor={controlId}>
      {label}
      {optional ? <span className="ui-field__optional">{copy.ui.optional}</span> : null}
    </label>
  );
  return (
    <div className={cx("ui-field", error ? "ui-field--invalid" : null, className)}>
      {/* Beside the label rather than in it: the control says "required" itself, and its name stays the label. */}
      {required && !labelHidden ? (
        <div className="ui-field__head">
          {labelled}
          <span className="ui-field__required" aria-hidden="true">
            {copy.ui.required}
          </span>
        </div>
      ) : (
        labelled
      )}
      {children({ id: controlId, describedBy, invalid: Boolean(error), required })}
      {hint ? (
        <p className="ui-field__hint" id={hintId}>
          {hint}
        </p>
      ) : null}
      {error ? (
        <p className="ui-field__error" id={errorId}>
          {error}
        </p>
      ) : null}
    </div>
  );
}

type Shared = Omit<FieldProps, "children" | "className"> & { className?: string; fieldClassName?: string };

export interface TextFieldProps extends Shared, Omit<InputHTMLAttributes<HTMLInputElement>, "id" | "size" | "prefix"> {
  /** An icon or text inside the box before the value. */
  leading?: ReactNode;
  /** A button or text inside the box after the value. */
  trailing?: ReactNode;
  size?: "sm" | "md" | "lg";
}

export const TextField = forwardRef<HTMLInputElement, TextFieldProps>(function TextField(
  {
    label,
    hint,
    error,
    optional,
    required,
    labelHidden,
    id,
    className,
    fieldClassName,
    leading,
    trailing,
    size = "md",
    type,
    "aria-describedby": describedAlso,
    ...input
  },
  ref,
) {
  return (
    <Field
      label={label}
      hint={hint}
      error={error}
      optional={optional}
      required={required}
      labelHidden={labelHidden}
      id={id}
      className={fieldClassName}
    >
      {({ id: controlId, describedBy, invalid, required: needed }) => (
        <div
          className={cx(
            "ui-input",
            `ui-input--${size}`,
            invalid && "ui-input--invalid",
            input.disabled && "ui-input--disabled",
            className,
          )}
        >
          {leading ? <span className="ui-input__adornment">{leading}</span> : null}
          <input
            ref={ref}
            id={controlId}
            type={type ?? "text"}
            className="ui-input__control"
            aria-describedby={[describedBy, describedAlso].filter(Boolean).join(" ") || undefined}
            aria-invalid={invalid || undefined}
            aria-required={needed || undefined}
            {...input}
          />
          {trailing ? <span className="ui-input__adornment">{trailing}</span> : null}
        </div>
      )}
    </Field>
  );
});

export interface TextAreaProps extends Shared, Omit<TextareaHTMLAttributes<HTMLTextAreaElement>, "id"> {
  /** Grows with its text up to `maxRows`. */
  autoResize?: boolean;
  maxRows?: number;
}

export const TextArea = forwardRef<HTMLTextAreaElement, TextAreaProps>(function TextArea(
  {
    label,
    hint,
    error,
    optional,
    required,
    labelHidden,
    id,
    className,
    fieldClassName,
    autoResize = false,
    maxRows = 12,
    rows = 3,
    ...area
  },
  ref,
) {
  const own = useRef<HTMLTextAreaElement | null>(null);
  const setRef = (node: HTMLTextAreaElement | null) => {
    own.current = node;
    if (typeof ref === "function") ref(node);
    else if (ref) ref.current = node;
  };
  useLayoutEffect(() => {
    const node = own.current;
    if (!autoResize || !node) return;
    // An empty box never sized yet already has the height the measurement would give it (its rows, within the
    // limit): measuring would only force the new page's layout in the middle of its commit.
    if (node.value === "" && node.style.height === "" && rows < maxRows) return;
    // Through the style object: the page's policy forbids style attributes.
    node.style.height = "auto";
    const line = parseFloat(getComputedStyle(node).lineHeight) || 20;
    const limit = line * maxRows + 16;
    node.style.height = `${Math.min(node.scrollHeight + 2, limit)}px`;
  });
  return (
    <Field
      label={label}
      hint={hint}
      error={error}
      optional={optional}
      required={required}
      labelHidden={labelHidden}
      id={id}
      className={fieldClassName}
    >
      {({ id: controlId, describedBy, invalid, required: needed }) => (
        <textarea
          ref={setRef}
          id={controlId}
          rows={rows}
          className={cx("ui-textarea", invalid && "ui-textarea--invalid", autoResize && "ui-textarea--auto", className)}
          aria-describedby={describedBy}
          aria-invalid={invalid || undefined}
          aria-required={needed || undefined}
          {...area}
        />
      )}
    </Field>
  );
});

export interface SelectOption {
  value: string;
  label: string;
  disabled?: boolean;
}

export interface SelectProps extends Shared, Omit<SelectHTMLAttributes<HTMLSelectElement>, "id" | "size"> {
  options: SelectOption[];
  size?: "sm" | "md" | "lg";
}

/** The platform's own list box, styled: the best keyboard and screen-reader behaviour there is. */
export const Select = forwardRef<HTMLSelectElement, SelectProps>(function Select(
  {
    label,
    hint,
    error,
    optional,
    required,
    labelHidden,
    id,
    className,
    fieldClassName,
    options,
    size = "md",
    ...select
  },
  ref,
) {
  return (
    <Field
      label={label}
      hint={hint}
      error={error}
      optional={optional}
      required={required}
      labelHidden={labelHidden}
      id={id}
      className={fieldClassName}
    >
      {({ id: controlId, describedBy, invalid, required: needed }) => (
        <div className={cx("ui-select", `ui-input--${size}`, invalid && "ui-input--invalid", className)}>
          <select
            ref={ref}
            id={controlId}
            className="ui-select__control"
            aria-describedby={describedBy}
            aria-invalid={invalid || undefined}
            aria-required={needed || undefined}
            {...select}
          >
            {options.map((option) => (
              <option key={option.value} value={option.value} disabled={option.disabled}>
                {option.label}
              </option>
            ))}
          </select>
          <svg
            className="ui-select__chevron"
            width="16"
            height="16"
            viewBox="0 0 24 24"
            aria-hidden="true"
            focusable="false"
          >
            <path
              d="M6 9l6 6 6-6"
              fill="none"
              stroke="currentColor"
              strokeWidth="1.8"
              strokeLinecap="round"
              strokeLinejoin="round"
            />
          </svg>
        </div>
      )}
    </Field>
  );
});

export interface CheckboxProps extends Omit<InputHTMLAttributes<HTMLInputElement>, "type" | "id"> {
  label: ReactNode;
  description?: ReactNode;
  id?: string;
}

export const Checkbox = forwardRef<HTMLInputElement, CheckboxProps>(function Checkbox(
  { label, description, id, className, ...input },
  ref,
) {
  const auto = useId();
  const controlId = id ?? `check-${auto}`;
  const descriptionId = description ? `${controlId}-description` : undefined;
  return (
    <div className={cx("ui-check", input.disabled && "ui-check--disabled", className)}>
      <input
        ref={ref}
        id={controlId}
        type="checkbox"
        className="ui-check__box"
        aria-describedby={descriptionId}
        {...input}
      />
      <div className="ui-check__text">
        <label htmlFor={controlId} className="ui-check__label">
          {label}
        </label>
        {description ? (
          <p id={descriptionId} className="ui-check__description">
            {description}
          </p>
        ) : null}
      </div>
    </div>
  );
});
