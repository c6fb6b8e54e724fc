// The frame: the boot page and the brand mark the other pages show.
export { BootScreen, BrandMark, type BootFailure, type BootScreenProps } from "./BootScreen";
