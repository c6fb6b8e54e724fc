export const items = {
  askAi: "Back to Ask AI",
  pinNotSaved: "This change is not saved yet. Try saving again.",
  orderTooLong: "Manual ordering supports up to 500 saved items. This move was not applied.",
  orderNotSaved: "Your order is not saved yet.",
  replyNotSent: "This reply could not be sent. Your text and files are still here.",
  editUnsentReply: "Edit unsent reply",
};
