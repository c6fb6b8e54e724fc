// Runs in the document's head before first paint, so the page never flashes the other theme. The key and the
// accepted values are those of src/shell/theme.ts.
(function () {
  var preference = "system";
  try {
    var stored = window.localStorage.getItem("orvanet.theme");
    if (stored === "light" || stored === "dark") preference = stored;
  } catch (e) {
    // Blocked storage counts as no saved choice.
  }
  var systemDark = false;
  try {
    systemDark = !!(window.matchMedia && window.matchMedia("(prefers-color-scheme: dark)").matches);
  } catch (e) {
    systemDark = false;
  }
  var theme = preference === "dark" || (preference === "system" && systemDark) ? "dark" : "light";
  var root = document.documentElement;
  root.setAttribute("data-theme", theme);
  root.style.colorScheme = theme;
})();
