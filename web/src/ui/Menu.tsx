// Menus on Radix DropdownMenu: arrow keys, typeahead, Escape back to the trigger.
import * as RadixMenu from "@radix-ui/react-dropdown-menu";
import { useState, type ReactElement, type ReactNode } from "react";
import { cx } from "./cx";
import { Icon } from "./Icon";
import "./Menu.css";
import "./style-nonce";

export interface MenuProps {
  /** One button (usually a Button or IconButton) that opens the menu. */
  trigger: ReactElement;
  children: ReactNode;
  side?: "top" | "right" | "bottom" | "left";
  align?: "start" | "center" | "end";
  open?: boolean;
  onOpenChange?: (open: boolean) => void;
  /** The menu's accessible name when the trigger's name does not say it. */
  label?: string;
  className?: string;
  /** Where the focus goes when the menu closes; the trigger when absent or when it gives null. */
  focusOnClose?: () => HTMLElement | null;
}

export function Menu({
  trigger,
  children,
  side = "bottom",
  align = "start",
  open,
  onOpenChange,
  label,
  className,
  focusOnClose,
}: MenuProps) {
  // A closed menu is only its trigger: the list is built the first time it opens.
  const [opened, setOpened] = useState(false);
  const change = (next: boolean) => {
    if (next) setOpened(true);
    onOpenChange?.(next);
  };
  return (
    // Not modal: like a desktop menu, a click elsewhere closes it and still reaches what was clicked, and the page
    // behind is not hidden from assistive technology while focus is in the menu.
    <RadixMenu.Root open={open} onOpenChange={change} modal={false}>
      <RadixMenu.Trigger asChild>{trigger}</RadixMenu.Trigger>
      {opened || open === true ? (
        <RadixMenu.Portal>
          <RadixMenu.Content
            className={cx("ui-menu", className)}
            side={side}
            align={align}
            sideOffset={4}
            collisionPadding={8}
            aria-label={label}
            onCloseAutoFocus={(event) => {
              const target = focusOnClose?.() ?? null;
              if (!target) return;
              event.preventDefault();
              target.focus();
            }}
          >
            {children}
          </RadixMenu.Content>
        </RadixMenu.Portal>
      ) : null}
    </RadixMenu.Root>
  );
}

export interface MenuItemProps {
  children: ReactNode;
  onSelect?: () => void;
  icon?: ReactNode;
  /** The keyboard shortcut shown at the end, e.g. "Ctrl+Enter". */
  shortcut?: string;
  danger?: boolean;
  disabled?: boolean;
  /** Keeps the menu open after the choice. */
  keepOpen?: boolean;
}

export function MenuItem({ children, onSelect, icon, shortcut, danger, disabled, keepOpen }: MenuItemProps) {
  return (
    <RadixMenu.Item
      className={cx("ui-menu__item", danger && "ui-menu__item--danger")}
      disabled={disabled}
      onSelect={(event) => {
        if (keepOpen) event.preventDefault();
        onSelect?.();
      }}
    >
      <span className="ui-menu__icon">{icon}</span>
      <span className="ui-menu__text">{children}</span>
      {shortcut ? <span className="ui-menu__shortcut">{shortcut}</span> : null}
    </RadixMenu.Item>
  );
}

export interface MenuCheckboxItemProps {
  children: ReactNode;
  checked: boolean;
  onCheckedChange: (checked: boolean) => void;
  disabled?: boolean;
}

export function MenuCheckboxItem({ children, checked, onCheckedChange, disabled }: MenuCheckboxItemProps) {
  return (
    <RadixMenu.CheckboxItem
      className="ui-menu__item"
      checked={checked}
      onCheckedChange={(next) => onCheckedChange(next === true)}
      disabled={disabled}
      onSelect={(event) => event.preventDefault()}
    >
      <span className="ui-menu__icon">
        <RadixMenu.ItemIndicator>
          <Icon name="check" />
        </RadixMenu.ItemIndicator>
      </span>
      <span className="ui-menu__text">{children}</span>
    </RadixMenu.CheckboxItem>
  );
}

export interface MenuRadioGroupProps {
  value: string;
  onValueChange: (value: string) => void;
  options: { value: string; label: ReactNode; disabled?: boolean }[];
}

export function MenuRadioGroup({ value, onValueChange, options }: MenuRadioGroupProps) {
  return (
    <RadixMenu.RadioGroup value={value} onValueChange={onValueChange}>
      {options.map((option) => (
        <RadixMenu.RadioItem
          key={option.value}
          value={option.value}
          className="ui-menu__item"
          disabled={option.disabled}
        >
          <span className="ui-menu__icon">
            <RadixMenu.ItemIndicator>
              <Icon name="check" />
            </RadixMenu.ItemIndicator>
          </span>
          <span className="ui-menu__text">{option.label}</span>
        </RadixMenu.RadioItem>
      ))}
    </RadixMenu.RadioGroup>
  );
}

export function MenuSeparator() {
  return <RadixMenu.Separator className="ui-menu__separator" />;
}

export function MenuLabel({ children }: { children: ReactNode }) {
  return <RadixMenu.Label className="ui-menu__label">{children}</RadixMenu.Label>;
}
