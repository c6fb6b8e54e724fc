// The design system: tokens (styles/tokens.css) and the pieces every screen builds on. See the guide in the
// team notes for props and conventions.
import "./style-nonce";

export { applyStyleNonce, styleNonce } from "./style-nonce";
export { cx } from "./cx";
export { BrandMark } from "./BrandMark";
export { Icon, iconNames, type IconName, type IconProps } from "./Icon";
export { Spinner, type SpinnerProps } from "./Spinner";
export { Button, IconButton, type ButtonProps, type ButtonSize, type ButtonVariant, type IconButtonProps } from "./Button";
export { Tooltip, type TooltipProps } from "./Tooltip";
export {
  Checkbox,
  Field,
  Select,
  TextArea,
  TextField,
  type CheckboxProps,
  type FieldParts,
  type FieldProps,
  type SelectOption,
  type SelectProps,
  type TextAreaProps,
  type TextFieldProps,
} from "./Field";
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
export { Dialog, DialogClose, Sheet, type DialogProps, type SheetProps } from "./Dialog";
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
export { Notice, noticeRole, type NoticeProps, type NoticeTone } from "./Notice";
export { ToastRegion, ToastView, type ToastViewProps, TOAST_DURATION_MS, currentToast, dismissToast, showToast, useCurrentToast, type ShownToast, type ToastInput } from "./Toast";
export {
  Badge,
  Count,
  countText,
  EmptyState,
  Kbd,
  KeyCombo,
  ProgressLine,
  type BadgeProps,
  type BadgeTone,
  type CountProps,
  type EmptyStateProps,
  type ProgressLineProps,
} from "./Display";
export { Avatar, avatarTint, initials, type AvatarProps, type AvatarSize, type Presence } from "./Avatar";
export { VirtualList, type VirtualListHandle, type VirtualListProps } from "./VirtualList";
export {
  NARROW_WIDTH,
  Page,
  Panel,
  SidebarLayout,
  SplitPane,
  useNarrow,
  type PageProps,
  type PanelProps,
  type SidebarLayoutProps,
  type SplitPaneProps,
} from "./Layout";
export { VisuallyHidden } from "@radix-ui/react-visually-hidden";
export { AvatarContext, PersonAvatar, type AvatarContextValue, type AvatarSession, type PersonAvatarProps } from "./PersonAvatar";
export { ConfirmDialog, type ConfirmDialogProps } from "./Confirm";
export { NavItem, NavSection, type NavItemProps, type NavSectionProps } from "./Nav";
export { SearchField, type SearchFieldProps } from "./SearchField";
export { SaveFeedback, withSaveFeedback } from "./save-feedback";
export { holdDialogFocus, useDialogFocus } from "./dialog-focus";
