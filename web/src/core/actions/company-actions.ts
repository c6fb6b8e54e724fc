// Subject, people and company actions. Unlike item actions they are not queued: each goes to the service at
// once and the store takes the service's answer. Checks here are a courtesy (nothing is sent that would be
// refused); the service enforces membership and admin rights itself.
import { areaOwners, trimText, type Area, type CompanySettings, type Item, type Person } from "@orvanet/shared";
import { copy } from "../../copy";
import {
  ApiError,
  finalRefusal,
  type AccessChange,
  type InviteAccess,
  type Placement,
  type ProfilePhoto,
  type Session,
} from "../api";
import { id as freshId } from "../records/ids";
import { afterDecision } from "../records/placements";
import { parentChoices, suggestionOffer } from "../records/subject-choices";
import { placementsFor, splitsFor, type SubjectSplit } from "../records/subjects";
import { currentPerson, type QueueDensity, type State, type Store, type SubjectCreation } from "../state";
import type { CompanyApi } from "./company-api";
import { accountKey } from "../records/accounts";

export const SUBJECT_NAME_MAX = 60;
export const SUBJECT_OWNERS_MAX = 100;

/** A subject draft the device refuses before anything is sent. */
export class SubjectDraftError extends Error {
  constructor(message: string) {
    super(message);
    this.name = "SubjectDraftError";
  }
}

export type PlacementDecision = "accept" | "co_own" | "decline";

export interface OwnerOffer {
  areaId: string;
  personId: string;
}

/** The item actions a subject creation hands over to (the sender's choice, an owner's move). */
export interface ItemSubjectActions {
  chooseItemSubject(item: Item, areaId: string, suggested?: boolean): Promise<void>;
  moveItemSubject(item: Item, areaId: string, suggested?: boolean): void;
}

export interface CompanyActionDeps {
  store: Store;
  /** The session the page opened with (read once by the controller). */
  session: () => Session | null;
  api: CompanyApi;
  /** Saves the whole record at once. */
  save: () => Promise<void>;
  /** Shows the one transient notice. */
  notice: (text: string) => void;
  /** Writes a download into the product folder and resolves with its notice. */
  downloadJson: (data: unknown, filename: string) => Promise<string>;
  /** Present once the item actions exist. */
  items?: () => ItemSubjectActions | null;
  /** Closes Settings after a saved change of the company settings. */
  closeSettings?: () => void;
  newId?: (prefix: string) => string;
}

const nameKey = (name: string) => trimText(name).toLocaleLowerCase("en-US");

function liveSiblingNamed(areas: readonly Area[], parentId: string | null, name: string, except: string): boolean {
  const key = nameKey(name);
  return areas.some(
    (a) => a.id !== except && a.archivedAt == null && (a.parentId ?? null) === parentId && nameKey(a.name) === key,
  );
}

function upsert<T extends { id: string }>(list: readonly T[], next: T): T[] {
  return list.some((x) => x.id === next.id) ? list.map((x) => (x.id === next.id ? next : x)) : [...list, next];
}

/**
 * An answer that settled what happened: the service refused it, so nothing was created. Any 4xx but 408 and 429
 * counts, wider than 400, 403 and 404 alone: a 409 name clash, say, would otherwise keep its creation record and
 * be tried again for ever.
 */
function refused(error: unknown): boolean {
  return error instanceof ApiError && finalRefusal(error.status);
}

const uniq = (ids: readonly string[]) => [...new Set(ids)];

export function createCompanyActions(deps: CompanyActionDeps) {
  const { store, api } = deps;
  const newId = deps.newId ?? freshId;

  const me = (): Person | undefined => currentPerson(store.get());

  function token(): string {
    const session = deps.session();
    if (!session) throw new Error(copy.shell.membersOnly);
    return session.token;
  }

  function account(): string {
    const session = deps.session();
    return session ? accountKey(session.companyId, session.personId) : "";
  }

  function requireMember(): void {
    if (me()?.membershipKind === "collaborator") throw new Error(copy.shell.membersOnly);
  }

  function requireAdmin(text: string): void {
    if (me()?.isAdmin !== true) throw new Error(text);
  }

  /** A record save after the service has taken the change: failing it must not fail the change. */
  async function saveAfterChange(): Promise<void> {
    try {
      await deps.save();
    } catch {
      deps.notice(copy.shell.saveFailed);
    }
  }

  async function refreshMap(): Promise<void> {
    const map = await api.getMap(token());
    store.set({ areas: map.areas, people: map.people });
  }

  /** The refresh after a change the service took: a failure is told apart, never as the change failing. */
  async function refreshAfterChange(): Promise<void> {
    try {
      await refreshMap();
    } catch {
      deps.notice(copy.company.mapNotRefreshed);
    }
  }

  async function refreshQuietly(): Promise<void> {
    try {
      await refreshMap();
    } catch {
      // The next pull brings it.
    }
  }

  // -- Owners: one set of rules for drafts and for owner changes ---------------------------------------------

  function activeOwner(state: State, personId: string, areaId: string): boolean {
    const person = state.people.find((p) => p.id === personId);
    const self = me();
    if (!person || person.deactivatedAt != null || (self && person.companyId !== self.companyId)) return false;
    if (person.membershipKind !== "collaborator") return true;
    return (person.subjectAccessIds ?? []).includes(areaId);
  }

  function checkOwners(areaId: string, ownerIds: readonly string[], allowUnowned: boolean): void {
    if (ownerIds.length > SUBJECT_OWNERS_MAX) throw new SubjectDraftError(copy.shell.subjectDraftInvalid);
    const state = store.get();
    if ((ownerIds.length === 0 && !allowUnowned) || ownerIds.some((p) => !activeOwner(state, p, areaId))) {
      throw new SubjectDraftError(copy.shell.chooseActiveOwners);
    }
  }

  function validateSubjectDraft(
    subjectId: string,
    name: string,
    ownerIds: readonly string[],
    parentId: string | null = null,
    allowUnowned = false,
  ): void {
    const trimmed = trimText(name);
    if (trimmed === "" || trimmed.length > SUBJECT_NAME_MAX || ownerIds.length > SUBJECT_OWNERS_MAX) {
      throw new SubjectDraftError(copy.shell.subjectDraftInvalid);
    }
    checkOwners(subjectId, ownerIds, allowUnowned);
    if (liveSiblingNamed(store.get().areas, parentId, trimmed, subjectId)) {
      throw new SubjectDraftError(copy.shell.subjectExists);
    }
  }

  function collaboratorWithoutAccess(personId: string, areaId: string): boolean {
    const person = store.get().people.find((p) => p.id === personId);
    return person?.membershipKind === "collaborator" && !(person.subjectAccessIds ?? []).includes(areaId);
  }

  // -- Subjects --------------------------------------------------------------------------------------------

  async function addSubject(
    subjectId: string,
    name: string,
    primaryOwnerId: string | null,
    ownerIds: readonly string[] = primaryOwnerId ? [primaryOwnerId] : [],
    replay = false,
    catchAll = false,
    parentId: string | null = null,
  ): Promise<string> {
    requireMember();
    if (!replay) validateSubjectDraft(subjectId, name, ownerIds, parentId, primaryOwnerId === null);
    const self = me();
    const companyId = deps.session()?.companyId ?? self?.companyId ?? "";
    const area: Area = {
      id: subjectId,
      companyId,
      name: trimText(name),
      aliases: [],
      ownerId: primaryOwnerId,
      ownerIds: [...ownerIds],
      // The creator backs up a subject that has nobody yet.
      fallbackId: ownerIds.length === 0 ? (self?.id ?? null) : null,
      parentId,
      archivedAt: null,
      catchAll,
    };
    const answer = await api.addArea(token(), area);
    store.set((s) => ({ areas: upsert(s.areas, answer.area) }));
    await saveAfterChange();
    return subjectId;
  }

  async function renameSubject(
    subjectId: string,
    name: string,
    catchAll?: boolean,
    cadence?: Area["cadence"],
  ): Promise<void> {
    requireMember();
    const trimmed = trimText(name);
    if (trimmed === "" || trimmed.length > SUBJECT_NAME_MAX) throw new SubjectDraftError(copy.shell.subjectNameTooLong);
    const areas = store.get().areas;
    const area = areas.find((a) => a.id === subjectId);
    if (liveSiblingNamed(areas, area?.parentId ?? null, trimmed, subjectId)) {
      throw new SubjectDraftError(copy.shell.subjectNameUsed);
    }
    const answer = await api.renameArea(token(), subjectId, trimmed, catchAll, cadence);
    store.set((s) => ({
      areas: upsert(s.areas, answer.area).map((a) =>
        catchAll === true && a.id !== subjectId && a.catchAll ? { ...a, catchAll: false } : a,
      ),
    }));
    await saveAfterChange();
  }

  async function moveSubject(subjectId: string, parentId: string | null): Promise<void> {
    requireMember();
    const areas = store.get().areas;
    const area = areas.find((a) => a.id === subjectId);
    if (!area || (area.parentId ?? null) === parentId) return;
    if (parentId !== null && !parentChoices(areas, subjectId).some((a) => a.id === parentId)) {
      throw new Error(copy.subjects.moveFailed);
    }
    if (liveSiblingNamed(areas, parentId, area.name, subjectId)) throw new Error(copy.shell.subjectNameUsed);
    const answer = await api.moveArea(token(), subjectId, parentId);
    store.set((s) => ({ areas: upsert(s.areas, answer.area) }));
    await saveAfterChange();
  }

  async function removeSubject(subjectId: string, moveOpenTo?: string): Promise<void> {
    requireMember();
    const answer = await api.archiveArea(token(), subjectId, moveOpenTo);
    store.set((s) => ({ areas: upsert(s.areas, answer.area) }));
    await saveAfterChange();
    await refreshAfterChange();
    await saveAfterChange();
    deps.notice(copy.shell.subjectArchived);
  }

  function previewRemoval(subjectId: string) {
    return api.removalPreview(token(), subjectId);
  }

  async function restoreSubject(subjectId: string): Promise<void> {
    requireMember();
    const answer = await api.restoreArea(token(), subjectId);
    // The answer's subject goes in first, so a failed refresh still shows it back on the map.
    store.set((s) => ({ areas: upsert(s.areas, answer.area) }));
    await refreshAfterChange();
    await saveAfterChange();
    deps.notice(copy.subjects.restored);
  }

  async function setSubjectOwners(
    subjectId: string,
    personIds: readonly string[],
    expectedOwnerIds?: readonly string[],
  ): Promise<void> {
    requireMember();
    const ownerIds = uniq(personIds);
    if (ownerIds.some((p) => collaboratorWithoutAccess(p, subjectId)))
      throw new SubjectDraftError(copy.shell.grantAccessFirst);
    checkOwners(subjectId, ownerIds, false);
    try {
      await api.setAreaOwner(token(), subjectId, ownerIds, expectedOwnerIds ? [...expectedOwnerIds] : undefined);
    } catch (error) {
      // The owners changed meanwhile: show the current ones beside the refusal.
      if (error instanceof ApiError && error.status === 409) await refreshQuietly();
      throw error;
    }
    await refreshAfterChange();
    await saveAfterChange();
  }

  async function setSubjectFallback(subjectId: string, personId: string | null): Promise<void> {
    requireMember();
    if (personId !== null && collaboratorWithoutAccess(personId, subjectId)) {
      throw new SubjectDraftError(copy.shell.grantAccessFallback);
    }
    await api.setFallback(token(), subjectId, personId);
    await refreshAfterChange();
    await saveAfterChange();
  }

  // -- A subject for a held request, and suggested subjects ------------------------------------------------

  function creationKey(item: Item): string {
    const session = deps.session();
    return `${accountKey(session?.companyId ?? item.companyId, session?.personId ?? store.get().meId)}:${item.id}`;
  }

  function putCreation(key: string, creation: SubjectCreation | null): void {
    store.set((s) => {
      const all = { ...(s.subjectCreations ?? {}) };
      if (creation) all[key] = creation;
      else delete all[key];
      return { subjectCreations: all };
    });
  }

  function sameOwners(area: Area, ownerIds: readonly string[]): boolean {
    const current = areaOwners(area);
    return current.length === ownerIds.length && current.every((p, i) => p === ownerIds[i]);
  }

  async function createSubjectForItem(
    item: Item,
    subjectId: string,
    name: string,
    ownerIds: readonly string[],
  ): Promise<string> {
    requireMember();
    const state = store.get();
    const current = state.items.find((i) => i.id === item.id);
    if (
      !current ||
      current.senderId !== state.meId ||
      (current.state !== "needs_routing" && current.state !== "clarifying")
    ) {
      throw new Error(copy.shell.authorOnlyCreate);
    }
    const key = creationKey(current);
    const earlier = state.subjectCreations?.[key];
    if (earlier?.created) return earlier.id;
    if (!earlier) {
      validateSubjectDraft(subjectId, name, ownerIds, null, false);
    } else {
      await refreshMap();
      const onMap = store.get().areas.find((a) => a.id === earlier.id);
      if (onMap) {
        if (onMap.archivedAt != null || onMap.name !== earlier.name || !sameOwners(onMap, earlier.ownerIds)) {
          throw new Error(copy.shell.subjectChanged);
        }
        putCreation(key, { ...earlier, created: true });
        await saveAfterChange();
        announceRecorded(earlier, name, ownerIds);
        return earlier.id;
      }
    }
    // The id is fixed before the first attempt, so a repeat after a lost answer cannot make a second subject.
    const creation: SubjectCreation = earlier
      ? { ...earlier, created: false }
      : {
          itemId: current.id,
          companyId: deps.session()?.companyId ?? current.companyId,
          personId: state.meId,
          id: subjectId,
          name: trimText(name),
          ownerIds: uniq(ownerIds),
          created: false,
        };
    putCreation(key, creation);
    await deps.save();
    try {
      await addSubject(creation.id, creation.name, creation.ownerIds[0] ?? null, creation.ownerIds, true);
    } catch (error) {
      if (refused(error)) {
        putCreation(key, null);
        await saveAfterChange();
      }
      throw error;
    }
    putCreation(key, { ...creation, created: true });
    await saveAfterChange();
    if (earlier) announceRecorded(earlier, name, ownerIds);
    return creation.id;
  }

  // An earlier attempt's name and owners win; say so when they differ from what was typed now.
  function announceRecorded(earlier: SubjectCreation, name: string, ownerIds: readonly string[]): void {
    const typedOwners = uniq(ownerIds);
    const differs =
      trimText(name) !== earlier.name ||
      typedOwners.length !== earlier.ownerIds.length ||
      typedOwners.some((p, i) => p !== earlier.ownerIds[i]);
    if (differs) deps.notice(copy.company.createdAsRecorded(earlier.name));
  }

  async function acceptSuggestedSubject(item: Item, ownerIds: readonly string[]): Promise<string> {
    requireMember();
    const state = store.get();
    const current = state.items.find((i) => i.id === item.id);
    const offer = current ? suggestionOffer(current, state.areas, state.people, state.meId) : null;
    const actions = deps.items?.() ?? null;
    if (!current || !offer || !actions) throw new Error(copy.suggestion.failed);
    const owners = uniq(ownerIds);
    const subjectId = await addSubject(
      newId("a"),
      offer.suggestion.name,
      owners[0] ?? null,
      owners,
      false,
      false,
      offer.suggestion.parentId,
    );
    const latest = store.get().items.find((i) => i.id === current.id) ?? current;
    if (offer.role === "sender") await actions.chooseItemSubject(latest, subjectId, true);
    else actions.moveItemSubject(latest, subjectId, true);
    return subjectId;
  }

  // -- Placements and splits ---------------------------------------------------------------------------------

  function placementKey(p: Placement): string {
    if (typeof p.id === "string" && p.id !== "") return p.id;
    return [p.personId, p.kind, p.areaId ?? p.areaName].map((v) => String(v ?? "")).join(":");
  }

  function mergePlacement(next: Placement): void {
    const key = account();
    store.set((s) => {
      const list = placementsFor(s, key);
      const at = list.findIndex((p) => placementKey(p) === placementKey(next));
      const merged = at >= 0 ? { ...list[at], ...next } : next;
      return {
        placements: { account: key, list: at >= 0 ? list.map((p, i) => (i === at ? merged : p)) : [...list, merged] },
      };
    });
  }

  async function decidePlacement(placement: Placement, decision: PlacementDecision): Promise<void> {
    const placementId = placement.id;
    if (typeof placementId !== "string" || placementId === "") throw new Error(copy.placement.failed);
    const answer =
      decision === "decline"
        ? await api.declinePlacement(token(), placementId)
        : await api.acceptPlacement(token(), placementId, decision === "co_own");
    const status = decision === "decline" ? "declined" : "accepted";
    mergePlacement({ ...placement, ...(answer?.placement ?? {}), id: placementId, status });
    await saveAfterChange();
    if (decision !== "decline") await refreshQuietly();
  }

  function settleSplit(split: SubjectSplit, decision: "accept" | "dismiss", name?: string): void {
    const key = account();
    store.set((s) => {
      const rest = afterDecision(split, decision, name);
      const list = splitsFor(s, key).flatMap((x) => (x.areaId === split.areaId ? (rest ? [rest] : []) : [x]));
      return { subjectSplits: { account: key, list } };
    });
  }

  async function acceptSubjectSplit(split: SubjectSplit, name?: string): Promise<void> {
    await api.acceptSplit(token(), split.areaId, name);
    // The suggestion stays until the real sub-subject is on the map.
    await refreshQuietly();
    settleSplit(split, "accept", name);
    await saveAfterChange();
  }

  async function dismissSubjectSplit(split: SubjectSplit, name?: string): Promise<void> {
    await api.dismissSplit(token(), split.areaId, name);
    settleSplit(split, "dismiss", name);
    await saveAfterChange();
  }

  // -- Owner offers (held in memory while the subject editor is open) -----------------------------------------

  let offers: OwnerOffer[] = [];
  let offersOpen = false;
  let offersTicket = 0;
  const offerListeners = new Set<() => void>();

  function publishOffers(next: OwnerOffer[]): void {
    offers = next;
    for (const listener of [...offerListeners]) listener();
  }

  const ownerOffers = {
    current: (): OwnerOffer[] => offers,
    subscribe(listener: () => void): () => void {
      offerListeners.add(listener);
      return () => void offerListeners.delete(listener);
    },
    /** The editor opened or the subjects changed: fetch again; an older answer can no longer land. */
    async refresh(): Promise<void> {
      offersOpen = true;
      const ticket = ++offersTicket;
      try {
        const answer = await api.ownerSuggestions(token());
        if (!offersOpen || ticket !== offersTicket) return;
        publishOffers(
          (answer.suggestions ?? [])
            .filter((s) => typeof s?.areaId === "string" && typeof s?.personId === "string")
            .map((s) => ({ areaId: s.areaId, personId: s.personId })),
        );
      } catch {
        if (offersOpen && ticket === offersTicket) publishOffers([]);
      }
    },
    close(): void {
      offersOpen = false;
      offersTicket++;
      if (offers.length > 0) publishOffers([]);
    },
  };

  // -- People ----------------------------------------------------------------------------------------------

  async function invitePeople(
    emails: readonly string[],
    access?: InviteAccess,
    ownerAreaIds?: readonly string[],
  ): Promise<number> {
    requireMember();
    const answer = await api.invitePeople(
      token(),
      emails.map((email) => ({ name: null, email })),
      access,
      ownerAreaIds ? [...ownerAreaIds] : undefined,
    );
    await refreshAfterChange();
    await saveAfterChange();
    return answer.invited;
  }

  async function inviteToSubject(areaId: string, email: string): Promise<void> {
    requireMember();
    await api.invitePeople(token(), [{ name: null, email }], { membershipKind: "member", subjectAccessIds: [] }, [
      areaId,
    ]);
    await refreshAfterChange();
    await saveAfterChange();
  }

  function storePerson(person: Person): void {
    store.set((s) => ({
      people: s.people.map((p) => (p.id === person.id && p.companyId === person.companyId ? person : p)),
    }));
  }

  async function setPersonAccess(personId: string, change: AccessChange): Promise<void> {
    requireMember();
    requireAdmin(copy.shell.adminsOnlyAccess);
    let answer: { person: Person };
    try {
      answer = await api.setPersonAccess(token(), personId, change);
    } catch (error) {
      if (error instanceof ApiError && error.status === 409) await refreshQuietly();
      throw error;
    }
    storePerson(answer.person);
    await refreshAfterChange();
    await saveAfterChange();
  }

  async function setPersonAdmin(personId: string, isAdmin: boolean): Promise<void> {
    requireMember();
    requireAdmin(copy.shell.adminsOnlyAdmin);
    const answer = await api.setPersonAdmin(token(), personId, isAdmin);
    storePerson(answer.person);
    await saveAfterChange();
  }

  async function deactivatePerson(personId: string): Promise<void> {
    requireMember();
    requireAdmin(copy.company.adminsOnlyRemove);
    await api.deactivate(token(), personId);
    await refreshAfterChange();
    await saveAfterChange();
  }

  async function reorderSubjects(ids: readonly string[]): Promise<void> {
    const key = account();
    store.set((s) => ({ subjectOrder: { ...(s.subjectOrder ?? {}), [key]: [...ids] } }));
    try {
      await deps.save();
    } catch {
      // A preference of this device; the next save keeps it.
    }
  }

  // -- Company and personal --------------------------------------------------------------------------------

  async function saveCompanySettings(settings: CompanySettings): Promise<void> {
    requireMember();
    // Until the service's settings arrive Settings shows stand-ins; saving those would overwrite the real ones.
    if (!store.get().settings) throw new Error(copy.company.settingsNotLoaded);
    const answer = await api.saveSettings(token(), settings);
    store.set({ settings: answer.settings, timezone: answer.settings.timezone, companyName: answer.settings.name });
    await saveAfterChange();
    deps.closeSettings?.();
  }

  async function exportCompany(): Promise<void> {
    requireMember();
    const data = await api.exportCompany(token());
    deps.notice(await deps.downloadJson(data, "orvanet-company.json"));
  }

  async function renameSelf(name: string): Promise<void> {
    const answer = await api.renameSelf(token(), name);
    const meId = store.get().meId;
    store.set((s) => ({ people: s.people.map((p) => (p.id === meId ? { ...p, name: answer.person.name } : p)) }));
    await saveAfterChange();
  }

  async function saveSelfPhoto(photo: ProfilePhoto | null): Promise<void> {
    store.set({ profilePhotoDraft: photo });
    await deps.save();
    // A failed upload, refused or not, leaves the draft for a retry.
    const answer = await api.setProfilePhoto(token(), photo);
    const meId = store.get().meId;
    store.set((s) => ({
      people: s.people.map((p) => (p.id === meId ? { ...p, avatarVersion: answer.avatarVersion } : p)),
      profilePhotoDraft: null,
      profilePhotos: { ...(s.profilePhotos ?? {}), [meId]: "" },
    }));
    await saveAfterChange();
  }

  async function saveCompanyLogo(photo: ProfilePhoto | null): Promise<void> {
    const answer = await api.setCompanyLogo(token(), photo);
    store.set({ companyLogoVersion: answer.logoVersion });
    await saveAfterChange();
  }

  async function saveQueueDensity(value: QueueDensity): Promise<void> {
    const key = account();
    store.set((s) => ({ queueView: { ...(s.queueView ?? {}), [key]: value, [`${key}:posts`]: value } }));
    await saveAfterChange();
  }

  return {
    requireMember,
    validateSubjectDraft,
    addSubject,
    renameSubject,
    moveSubject,
    removeSubject,
    previewRemoval,
    restoreSubject,
    setSubjectOwners,
    setSubjectFallback,
    createSubjectForItem,
    acceptSuggestedSubject,
    decidePlacement,
    acceptSubjectSplit,
    dismissSubjectSplit,
    ownerOffers,
    invitePeople,
    inviteToSubject,
    setPersonAccess,
    setPersonAdmin,
    deactivatePerson,
    /** A subject from the owner editor: one owner, a fresh id. */
    addSubjectFromEditor: (name: string, ownerId: string | null) => addSubject(newId("a"), name, ownerId),
    reorderSubjects,
    saveCompanySettings,
    exportCompany,
    renameSelf,
    saveSelfPhoto,
    saveCompanyLogo,
    saveQueueDensity,
  };
}

export type CompanyActions = ReturnType<typeof createCompanyActions>;
