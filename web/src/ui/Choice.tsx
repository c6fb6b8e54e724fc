// Switches, radio groups, tabs and segmented choices on Radix primitives (keyboard handling and roles included).
import * as RadixRadio from "@radix-ui/react-radio-group";
import * as RadixSwitch from "@radix-ui/react-switch";
import * as RadixTabs from "@radix-ui/react-tabs";
import * as RadixToggleGroup from "@radix-ui/react-toggle-group";
import { useId, type ReactNode } from "react";
import "./Choice.css";
import { cx } from "./cx";

export interface SwitchProps {
  label: ReactNode;
  description?: ReactNode;
  checked: boolean;
  onCheckedChange: (checked: boolean) => void;
  disabled?: boolean;
  id?: string;
  className?: string;
}

export function Switch({ label, description, checked, onCheckedChange, disabled, id, className }: SwitchProps) {
  const auto = useId();
  const controlId = id ?? `switch-${auto}`;
  const descriptionId = description ? `${controlId}-description` : undefined;
  return (
    <div className={cx("ui-switch-row", disabled && "ui-switch-row--disabled", className)}>
      <div className="ui-switch-row__text">
        <label className="ui-switch-row__label" htmlFor={controlId}>
          {label}
        </label>
        {description ? (
          <p className="ui-switch-row__description" id={descriptionId}>
            {description}
          </p>
        ) : null}
      </div>
      <RadixSwitch.Root
        id={controlId}
        className="ui-switch"
        checked={checked}
        onCheckedChange={onCheckedChange}
        disabled={disabled}
        aria-describedby={descriptionId}
      >
        <RadixSwitch.Thumb className="ui-switch__thumb" />
      </RadixSwitch.Root>
    </div>
  );
}

export interface RadioOption {
  value: string;
  label: ReactNode;
  description?: ReactNode;
  disabled?: boolean;
}

export interface RadioGroupProps {
  label: ReactNode;
  labelHidden?: boolean;
  options: RadioOption[];
  value: string;
  onValueChange: (value: string) => void;
  orientation?: "vertical" | "horizontal";
  disabled?: boolean;
  className?: string;
}

export function RadioGroup({
  label,
  labelHidden,
  options,
  value,
  onValueChange,
  orientation = "vertical",
  disabled,
  className,
}: RadioGroupProps) {
  const id = useId();
  return (
    <div className={cx("ui-radio-group", className)}>
      <div id={`${id}-label`} className={cx("ui-field__label", labelHidden && "ui-visually-hidden")}>
        {label}
      </div>
      <RadixRadio.Root
        className={cx("ui-radio-group__items", `ui-radio-group__items--${orientation}`)}
        value={value}
        onValueChange={onValueChange}
        orientation={orientation}
        disabled={disabled}
        aria-labelledby={`${id}-label`}
      >
        {options.map((option) => {
          const itemId = `${id}-${option.value}`;
          return (
            <div key={option.value} className={cx("ui-radio", option.disabled && "ui-radio--disabled")}>
              <RadixRadio.Item
                id={itemId}
                className="ui-radio__control"
                value={option.value}
                disabled={option.disabled}
                aria-describedby={option.description ? `${itemId}-description` : undefined}
              >
                <RadixRadio.Indicator className="ui-radio__dot" />
              </RadixRadio.Item>
              <div className="ui-radio__text">
                <label htmlFor={itemId} className="ui-radio__label">
                  {option.label}
                </label>
                {option.description ? (
                  <p id={`${itemId}-description`} className="ui-radio__description">
                    {option.description}
                  </p>
                ) : null}
              </div>
            </div>
          );
        })}
      </RadixRadio.Root>
    </div>
  );
}

export interface TabItem {
  value: string;
  label: ReactNode;
  /** A count or badge after the label. */
  extra?: ReactNode;
  content: ReactNode;
  disabled?: boolean;
}

export interface TabsProps {
  /** The tab list's accessible name. */
  label: string;
  tabs: TabItem[];
  value: string;
  onValueChange: (value: string) => void;
  className?: string;
}

export function Tabs({ label, tabs, value, onValueChange, className }: TabsProps) {
  return (
    <RadixTabs.Root className={cx("ui-tabs", className)} value={value} onValueChange={onValueChange}>
      <RadixTabs.List className="ui-tabs__list" aria-label={label}>
        {tabs.map((tab) => (
          <RadixTabs.Trigger key={tab.value} value={tab.value} className="ui-tabs__tab" disabled={tab.disabled}>
            {tab.label}
            {tab.extra ? <span className="ui-tabs__extra">{tab.extra}</span> : null}
          </RadixTabs.Trigger>
        ))}
      </RadixTabs.List>
      {tabs.map((tab) => (
        <RadixTabs.Content key={tab.value} value={tab.value} className="ui-tabs__panel">
          {tab.content}
        </RadixTabs.Content>
      ))}
    </RadixTabs.Root>
  );
}

export interface SegmentOption {
  value: string;
  label: ReactNode;
  /** Needed when the label is only an icon. */
  ariaLabel?: string;
  disabled?: boolean;
}

export interface SegmentedControlProps {
  label: string;
  /** Shows the label above the segments, tied to them; it names them for assistive technology only otherwise. */
  labelVisible?: boolean;
  options: SegmentOption[];
  value: string;
  onValueChange: (value: string) => void;
  size?: "sm" | "md";
  className?: string;
}

/** One choice of a few, shown side by side (a view switch, a density). */
export function SegmentedControl({
  label,
  labelVisible = false,
  options,
  value,
  onValueChange,
  size = "md",
  className,
}: SegmentedControlProps) {
  const id = useId();
  const group = (
    <RadixToggleGroup.Root
      type="single"
      className={cx("ui-segmented", `ui-segmented--${size}`, className)}
      value={value}
      // A pressed segment stays pressed: one choice is always made.
      onValueChange={(next) => {
        if (next) onValueChange(next);
      }}
      aria-label={labelVisible ? undefined : label}
      aria-labelledby={labelVisible ? `${id}-label` : undefined}
    >
      {options.map((option) => (
        <RadixToggleGroup.Item
          key={option.value}
          value={option.value}
          className="ui-segmented__item"
          aria-label={option.ariaLabel}
          disabled={option.disabled}
        >
          {option.label}
        </RadixToggleGroup.Item>
      ))}
    </RadixToggleGroup.Root>
  );
  if (!labelVisible) return group;
  return (
    <div className="ui-field ui-segmented-field">
      <span className="ui-field__label" id={`${id}-label`}>
        {label}
      </span>
      {group}
    </div>
  );
}
