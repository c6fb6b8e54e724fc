// The company question after a sign-in for an address that several companies use. The boot registers
// `askWhichCompany` with the session vault; the component shows nothing until it is asked.
import { useState } from "react";
import { type CompanyAnswer, type SignInChoice } from "../../core/api";
import { copy } from "../../copy";
import { Button, Checkbox, Dialog } from "../../ui";
import { questionSlot, useQuestion } from "./question";
import "./sign-in.css";

const slot = questionSlot<SignInChoice, CompanyAnswer>(() => new Error(copy.accounts.signInCanceledCode));

/** Shows the choice and resolves with the chosen company; fails when the person cancels or a newer one comes. */
export function askWhichCompany(choice: SignInChoice): Promise<CompanyAnswer> {
  return slot.ask(choice);
}

export function CompanyChoice() {
  const asked = useQuestion(slot);
  const [addOthers, setAddOthers] = useState(true);
  if (!asked) return null;
  const { choose, startedHere } = asked.question;
  // Only a sign-in begun on this device may bring the person's other companies here.
  const offerOthers = startedHere && choose.length > 1;
  return (
    <Dialog
      open
      onOpenChange={(open) => {
        if (!open) asked.cancel();
      }}
      title={copy.accounts.chooseCompany}
      size="sm"
      footer={<Button onClick={() => asked.cancel()}>{copy.accounts.cancel}</Button>}
    >
      <div className="ui-stack">
        <ul className="signin-choices">
          {choose.map((option) => (
            <li key={option.companyId}>
              <Button
                block
                className="signin-choice"
                onClick={() => asked.answer({ companyId: option.companyId, addOthers: offerOthers && addOthers })}
              >
                {option.name || option.companyId}
              </Button>
            </li>
          ))}
        </ul>
        {offerOthers ? (
          <Checkbox
            label={copy.signin.addOthers}
            checked={addOthers}
            onChange={(event) => setAddOthers(event.target.checked)}
          />
        ) : null}
      </div>
    </Dialog>
  );
}
