// The company question after a sign-in for an address that several companies use. The boot registers
// `askWhichCompany` with the session vault; the component shows nothing until it is asked.
import { type CompanyAnswer, type SignInChoice } from "../../core/api";
import { copy } from "../../copy";
import { questionSlot, useQuestion } from "./question";

const slot = questionSlot<SignInChoice, CompanyAnswer>(() => new Error(copy.accounts.signInCanceledCode));

/** Shows the choice and resolves with the chosen company; fails when the person cancels or a newer one comes. */
export function askWhichCompany(choice: SignInChoice): Promise<CompanyAnswer> {
  return slot.ask(choice);
}

export function CompanyChoice() {
  const asked = useQuestion(slot);
  if (!asked) return null;
  return (
    <div className="overlay">
      <section className="boot-card" role="dialog" aria-modal="true" aria-labelledby="company-choice-title">
        <h1 id="company-choice-title">{copy.accounts.chooseCompany}</h1>
        <ul className="choice-list">
          {asked.question.choose.map((option) => (
            <li key={option.companyId}>
              <button
                type="button"
                className="button-secondary"
                onClick={() => asked.answer({ companyId: option.companyId, addOthers: false })}
              >
                {option.name || option.companyId}
              </button>
            </li>
          ))}
        </ul>
        <div className="boot-actions">
          <button type="button" className="button-secondary" onClick={() => asked.cancel()}>
            {copy.accounts.cancel}
          </button>
        </div>
      </section>
    </div>
  );
}
