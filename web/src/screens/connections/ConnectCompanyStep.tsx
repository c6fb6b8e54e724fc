// The administrator's step to connect the company's directory, offered once per account.
import { copy } from "../../copy";
import { Button, CenteredPage, Icon } from "../../ui";
import "./connect-step.css";

export interface ConnectCompanyStepProps {
  token: string;
  account: string;
  onDone: () => void;
  onReview: () => void;
}

export function ConnectCompanyStep({ onDone, onReview }: ConnectCompanyStepProps) {
  return (
    <CenteredPage width="md" aria-labelledby="connect-step-title">
      <header className="connect-step-head">
        <h1 id="connect-step-title">{copy.onboarding.connectTitle}</h1>
        <p className="connect-step-lead">{copy.onboarding.connectLead}</p>
      </header>
      <p className="connect-step-hint">{copy.onboarding.connectNote}</p>
      <div className="connect-step-actions">
        <Button variant="ghost" onClick={onDone}>
          {copy.onboarding.connectLater}
        </Button>
        <Button variant="primary" icon={<Icon name="person" />} onClick={onReview} autoFocus>
          {copy.onboarding.connectReview}
        </Button>
      </div>
    </CenteredPage>
  );
}
