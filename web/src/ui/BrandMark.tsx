// The product mark in both themes (the theme's stylesheet shows one of the two).
export function BrandMark() {
  return (
    <>
      <img className="boot-mark-light" src="/brand/mark@2x.png" width={44} height={52} alt="" />
      <img className="boot-mark-dark" src="/brand/mark-dark@2x.png" width={44} height={52} alt="" />
    </>
  );
}
