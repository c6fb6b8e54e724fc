export const staff = {
  title: "Staff console",
  signInFirst: "Sign in with your staff account to open the staff console.",
  signIn: "Sign in",
  unavailable: "The staff console is not available in this version of Orvanet.",
};
