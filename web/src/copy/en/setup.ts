export const setup = {
  emailCardTitle: "Invite by email",
};
