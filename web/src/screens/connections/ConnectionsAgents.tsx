// The agents section of the Connections page, in its least form.
import { copy, useLanguage } from "../../copy";
import { useAgentPreparations, type PreparationStore } from "../../core/caches/preparations";

export interface ConnectionsAgentsProps {
  store: PreparationStore;
  token: string | null;
}

export function ConnectionsAgents({ store, token }: ConnectionsAgentsProps) {
  useLanguage();
  const online = store.get().connectionStatus === "online";
  useAgentPreparations(store, token);
  return (
    <section aria-label={copy.agents.title}>
      <h3>{copy.agents.title}</h3>
      <p>{online ? copy.agents.none : copy.agents.offline}</p>
    </section>
  );
}
