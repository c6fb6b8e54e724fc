// The design system's pieces only the signed-in frame draws. They load with the frame's part, so the sign-in
// screen does not wait for them: the screens the boot renders import the main index, which leaves them out.
export {
  Menu,
  MenuCheckboxItem,
  MenuItem,
  MenuLabel,
  MenuRadioGroup,
  MenuSeparator,
  type MenuCheckboxItemProps,
  type MenuItemProps,
  type MenuProps,
  type MenuRadioGroupProps,
} from "./Menu";
export { Popover, type PopoverProps } from "./Popover";
export {
  RadioGroup,
  SegmentedControl,
  Switch,
  Tabs,
  type RadioGroupProps,
  type RadioOption,
  type SegmentedControlProps,
  type SegmentOption,
  type SwitchProps,
  type TabItem,
  type TabsProps,
} from "./Choice";
export { NavItem, NavSection, type NavItemProps, type NavSectionProps } from "./Nav";
export { SearchField, type SearchFieldProps } from "./SearchField";
export {
  AvatarContext,
  PersonAvatar,
  type AvatarContextValue,
  type AvatarSession,
  type PersonAvatarProps,
} from "./PersonAvatar";
export { ConfirmDialog, type ConfirmDialogProps } from "./Confirm";
export {
  ToastRegion,
  ToastView,
  type ToastViewProps,
  TOAST_DURATION_MS,
  currentToast,
  dismissToast,
  showToast,
  useCurrentToast,
  type ShownToast,
  type ToastInput,
} from "./Toast";
export { SaveFeedback, withSaveFeedback } from "./save-feedback";
