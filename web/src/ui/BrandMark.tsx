import markDark from "./brand/mark-dark@2x.png";
import mark from "./brand/mark@2x.png";

// The product mark in both themes (the theme's stylesheet shows one of the two). The images are small enough to
// travel inside the document and the script, so the mark is never drawn before its image has arrived.
export function BrandMark() {
  return (
    <>
      <img className="boot-mark-light" src={mark} width={44} height={52} alt="" decoding="sync" />
      <img className="boot-mark-dark" src={markDark} width={44} height={52} alt="" decoding="sync" />
    </>
  );
}
