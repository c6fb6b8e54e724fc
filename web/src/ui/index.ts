// The design system: tokens (styles/tokens.css) and the pieces every screen builds on. See the guide in the
// team notes for props and conventions. The pieces only the signed-in frame draws are in ./frame; their rules stay
// imported here, where they always were, so the one style sheet keeps its order and the screens' rules that refine
// them still come after them.
import "./style-nonce";

export { applyStyleNonce, styleNonce } from "./style-nonce";
export { cx } from "./cx";
export { BrandMark } from "./BrandMark";
export { CenteredPage, type CenteredPageProps } from "./CenteredPage";
export { Icon, iconNames, type IconName, type IconProps } from "./Icon";
export { Spinner, type SpinnerProps } from "./Spinner";
export {
  Button,
  IconButton,
  type ButtonProps,
  type ButtonSize,
  type ButtonVariant,
  type IconButtonProps,
} from "./Button";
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
import "./Choice.css";
export { Dialog, DialogClose, Sheet, type DialogProps, type SheetProps } from "./Dialog";
import "./Menu.css";
export { Notice, noticeRole, type NoticeProps, type NoticeTone } from "./Notice";
import "./Toast.css";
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
import "./Nav.css";
import "./save-feedback.css";
export { VisuallyHidden } from "@radix-ui/react-visually-hidden";
export { holdDialogFocus, useDialogFocus } from "./dialog-focus";
