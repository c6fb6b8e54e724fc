// The gates before the frame and the one way to change account: which full screen shows (selectGate), the gate
// state and its effects, and the screens each gate renders.
export { firstRequestDeps, gateActions } from "./gate-state";
export {
  useChangeAccount,
  useFirstRequestBookkeeping,
  useFirstRunGrace,
  useGateProgress,
  usePlacementKey,
} from "./effects";
export { renderGate } from "./screens";
