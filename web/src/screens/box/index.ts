// The Box and the receipt of a sent request.
export { Box, dueOptions, type BoxArea, type BoxProps } from "./Box";
export { ComposerReceipt, type ComposerReceiptProps } from "./ComposerReceipt";
export { receiptOf, type Receipt, type ReceiptStatus } from "./receipt";
export { BoxOverlay } from "./BoxOverlay";
