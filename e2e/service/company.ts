// Companies, people, subjects, settings, preferences, pictures and the self-building map.
import {
  areaOwners,
  cutToUnits,
  isLanguage,
  semanticRank,
  trimText,
  validFocusHours,
  AREA_CADENCES,
  type Area,
  type AreaCadence,
  type Person,
} from "@orvanet/shared";
import { HttpError, optionalText, text, textList, type Router } from "./http";
import { newId, type PlacementRecord, type ServiceState, type SplitRecord } from "./model";
import { normalEmail } from "./auth";
import { moveItemTo, signedIn, type Services } from "./work";

const NAME_MAX = 60;

function name(value: unknown, field = "name", max = NAME_MAX): string {
  const trimmed = trimText(text(value, field, 1000));
  if (trimmed === "" || trimmed.length > max)
    throw new HttpError(422, `Use a ${field} of 1 to ${max} characters.`, "invalid_name");
  return trimmed;
}

function member(person: Person): void {
  if (person.membershipKind === "collaborator")
    throw new HttpError(403, "Only company members can do this.", "members_only");
}

function admin(person: Person): void {
  if (!person.isAdmin) throw new HttpError(403, "Only company admins can do this.", "admins_only");
}

function areaOf(state: ServiceState, person: Person, areaId: unknown): Area {
  const area =
    typeof areaId === "string"
      ? state.areas.find((a) => a.id === areaId && a.companyId === person.companyId)
      : undefined;
  if (!area) throw new HttpError(404, "This subject is no longer available.", "not_found");
  return area;
}

function ownerOrAdmin(person: Person, area: Area): void {
  if (!person.isAdmin && !areaOwners(area).includes(person.id)) {
    throw new HttpError(403, "Only the subject's owners or an admin can change it.", "forbidden");
  }
}

function activePeople(state: ServiceState, companyId: string, ids: string[]): string[] {
  const unique = [...new Set(ids)];
  const active = state.companyPeople(companyId).filter((p) => p.deactivatedAt == null);
  for (const id of unique) {
    if (!active.some((p) => p.id === id))
      throw new HttpError(422, "Choose active owners from this company.", "invalid_owner");
  }
  return unique;
}

function replaceArea(state: ServiceState, next: Area): Area {
  state.areas = state.areas.map((a) => (a.id === next.id ? next : a));
  state.mapChanged(next.companyId);
  return next;
}

function replacePerson(state: ServiceState, next: Person): Person {
  state.people = state.people.map((p) => (p.id === next.id && p.companyId === next.companyId ? next : p));
  state.mapChanged(next.companyId);
  return next;
}

function siblingNameTaken(
  state: ServiceState,
  companyId: string,
  parentId: string | null,
  label: string,
  except?: string,
): boolean {
  const key = label.toLocaleLowerCase("en-US");
  return state
    .companyAreas(companyId)
    .some(
      (a) =>
        a.id !== except &&
        a.archivedAt == null &&
        (a.parentId ?? null) === parentId &&
        a.name.toLocaleLowerCase("en-US") === key,
    );
}

export interface NewPersonInput {
  name: string;
  email: string;
  isAdmin?: boolean;
  membershipKind?: "member" | "collaborator";
  subjectAccessIds?: string[];
  joined?: boolean;
}

export function addPerson(state: ServiceState, companyId: string, input: NewPersonInput, id?: string): Person {
  const person: Person = {
    id: id ?? newId("p", state.now()),
    companyId,
    name: input.name,
    email: input.email.toLowerCase(),
    role: null,
    isAdmin: input.isAdmin === true,
    deactivatedAt: null,
    membershipKind: input.membershipKind ?? "member",
    subjectAccessIds: input.subjectAccessIds ?? [],
    accessVersion: 0,
    avatarVersion: null,
    joinedAt: input.joined === false ? null : state.nowIso(),
  };
  state.people.push(person);
  return person;
}

export function companyRoutes(router: Router, services: Services): void {
  const { state } = services;

  router.on("POST", "/companies", (ctx) => {
    const body = ctx.json();
    const owner = (typeof body.owner === "object" && body.owner !== null ? body.owner : {}) as Record<string, unknown>;
    const ownerEmail = normalEmail(owner.email);
    const proof =
      typeof body.ownerVerificationToken === "string"
        ? state.ownerVerifications.get(body.ownerVerificationToken)
        : undefined;
    if (!proof || proof.validUntil <= state.now() || proof.email !== ownerEmail) {
      throw new HttpError(403, "Confirm your e-mail address before creating a company.", "verification_required");
    }
    state.ownerVerifications.delete(body.ownerVerificationToken as string);
    const companyId = newId("c", state.now());
    state.companies.set(companyId, {
      id: companyId,
      name: name(body.name, "company name"),
      timezone: typeof body.timezone === "string" && body.timezone !== "" ? body.timezone : "Europe/Stockholm",
      batchWindows: Array.isArray(body.batchWindows)
        ? textList(body.batchWindows, "batchWindows", 24)
        : ["09:00", "13:00"],
      industry: optionalText(body.industry, "industry", 120),
      logoVersion: null,
      logo: null,
      inviteLink: null,
      createdAt: state.nowIso(),
    });
    const ownerPerson = addPerson(state, companyId, {
      name: name(owner.name, "name", 80),
      email: ownerEmail,
      isAdmin: true,
    });
    const people = [ownerPerson];
    let invitesSent = 0;
    for (const invite of Array.isArray(body.invites) ? body.invites : []) {
      const entry = (invite ?? {}) as Record<string, unknown>;
      const email = normalEmail(entry.email);
      if (people.some((p) => p.email === email)) continue;
      const label =
        typeof entry.name === "string" && trimText(entry.name) !== "" ? trimText(entry.name) : email.split("@")[0]!;
      people.push(addPerson(state, companyId, { name: cutToUnits(label, 80), email, joined: false }));
      invitesSent++;
    }
    const byName = (n: unknown) =>
      people.find((p) => typeof n === "string" && p.name.toLowerCase() === n.trim().toLowerCase());
    let areaCount = 0;
    for (const raw of Array.isArray(body.areas) ? body.areas : []) {
      const entry = (raw ?? {}) as Record<string, unknown>;
      const owners = [byName(entry.ownerName), ...(Array.isArray(entry.ownerNames) ? entry.ownerNames.map(byName) : [])]
        .filter((p): p is Person => p !== undefined)
        .map((p) => p.id);
      const ownerIds = owners.length > 0 ? [...new Set(owners)] : [ownerPerson.id];
      state.areas.push({
        id: newId("a", state.now()),
        companyId,
        name: name(entry.name, "subject name"),
        aliases: [],
        ownerId: ownerIds[0]!,
        ownerIds,
        fallbackId: byName(entry.fallbackName)?.id ?? null,
        parentId: null,
        archivedAt: null,
      });
      areaCount++;
    }
    state.mapChanged(companyId);
    state.settingsChanged(companyId);
    const session = state.mintSession(companyId, ownerPerson.id, "");
    return {
      status: 200,
      body: {
        companyId,
        ownerId: ownerPerson.id,
        sessionToken: session.token,
        people: people.map((p) => ({ id: p.id, name: p.name, email: p.email })),
        areaCount,
        invitesSent,
      },
    };
  });

  // -- People ------------------------------------------------------------------------------------------------

  router.on("POST", "/people", (ctx) => {
    const { person } = signedIn(services, ctx);
    member(person);
    const body = ctx.json();
    const kind = body.membershipKind === "collaborator" ? "collaborator" : "member";
    const access = body.subjectAccessIds === undefined ? [] : textList(body.subjectAccessIds, "subjectAccessIds");
    const ownerAreaIds = body.ownerAreaIds === undefined ? [] : textList(body.ownerAreaIds, "ownerAreaIds");
    if ((ownerAreaIds.length > 0 || kind === "collaborator") && !person.isAdmin) admin(person);
    for (const id of [...access, ...ownerAreaIds]) areaOf(state, person, id);
    if (!Array.isArray(body.people) || body.people.length === 0 || body.people.length > 50) {
      throw new HttpError(422, "Invite 1 to 50 people at a time.", "invalid");
    }
    const invited: Person[] = [];
    for (const raw of body.people) {
      const entry = (raw ?? {}) as Record<string, unknown>;
      const email = normalEmail(entry.email);
      if (state.companyPeople(person.companyId).some((p) => p.email === email)) continue;
      const label =
        typeof entry.name === "string" && trimText(entry.name) !== "" ? trimText(entry.name) : email.split("@")[0]!;
      invited.push(
        addPerson(state, person.companyId, {
          name: cutToUnits(label, 80),
          email,
          membershipKind: kind,
          subjectAccessIds: kind === "collaborator" ? access : [],
          joined: false,
        }),
      );
    }
    for (const areaId of ownerAreaIds) {
      const area = areaOf(state, person, areaId);
      const ownerIds = [...new Set([...areaOwners(area), ...invited.map((p) => p.id)])];
      state.areas = state.areas.map((a) => (a.id === area.id ? { ...a, ownerId: ownerIds[0] ?? null, ownerIds } : a));
    }
    state.mapChanged(person.companyId);
    services.live.bump(person.companyId);
    return {
      status: 200,
      body: { invited: invited.length, people: invited.map((p) => ({ id: p.id, name: p.name, email: p.email })) },
    };
  });

  router.on("POST", "/people/me", (ctx) => {
    const { person } = signedIn(services, ctx);
    const body = ctx.json();
    if (body.language !== undefined) {
      if (!isLanguage(body.language)) throw new HttpError(422, "That language is not available.", "invalid_language");
      const next = replacePerson(state, { ...person, language: body.language });
      return { status: 200, body: { person: { id: next.id, language: next.language } } };
    }
    const next = replacePerson(state, { ...person, name: name(body.name, "name", 80) });
    services.live.bump(person.companyId);
    return { status: 200, body: { person: { id: next.id, name: next.name } } };
  });

  router.on("PATCH", "/me/profile", (ctx) => {
    const { person } = signedIn(services, ctx);
    const body = ctx.json();
    const next: Person = { ...person };
    if (body.title === null) delete next.title;
    else if (body.title !== undefined) {
      const title = trimText(text(body.title, "title", 1000));
      if (title.length > 60) throw new HttpError(422, "Use a title of up to 60 characters.", "invalid");
      if (title === "") delete next.title;
      else next.title = title;
    }
    return { status: 200, body: { person: replacePerson(state, next) } };
  });

  router.on("POST", "/people/access", (ctx) => {
    const { person } = signedIn(services, ctx);
    admin(person);
    const body = ctx.json();
    const target = state.person(person.companyId, String(body.personId ?? ""));
    if (!target) throw new HttpError(404, "That person is not in this company.", "not_found");
    if (body.expectedVersion !== (target.accessVersion ?? 0)) {
      throw new HttpError(409, "This person's access changed. Review it and try again.", "access_changed");
    }
    const kind = body.membershipKind === "collaborator" ? "collaborator" : "member";
    if (kind === "collaborator" && target.isAdmin)
      throw new HttpError(409, "An admin is always a member.", "admin_member");
    const access = textList(body.subjectAccessIds ?? [], "subjectAccessIds");
    for (const id of access) areaOf(state, person, id);
    const next = replacePerson(state, {
      ...target,
      membershipKind: kind,
      subjectAccessIds: kind === "collaborator" ? access : [],
      accessVersion: (target.accessVersion ?? 0) + 1,
    });
    services.live.bump(person.companyId);
    return { status: 200, body: { person: next } };
  });

  router.on("POST", "/people/admin", (ctx) => {
    const { person } = signedIn(services, ctx);
    admin(person);
    const body = ctx.json();
    const target = state.person(person.companyId, String(body.personId ?? ""));
    if (!target || target.deactivatedAt != null)
      throw new HttpError(404, "That person is not in this company.", "not_found");
    const makeAdmin = body.isAdmin === true;
    if (makeAdmin && target.membershipKind === "collaborator") {
      throw new HttpError(409, "Make this person a member before making them an admin.", "collaborator_admin");
    }
    const admins = state.companyPeople(person.companyId).filter((p) => p.isAdmin && p.deactivatedAt == null);
    if (!makeAdmin && target.isAdmin && admins.length === 1) {
      throw new HttpError(409, "A company keeps at least one admin.", "last_admin");
    }
    const next = replacePerson(state, { ...target, isAdmin: makeAdmin });
    services.live.bump(person.companyId);
    return { status: 200, body: { person: next } };
  });

  router.on("POST", "/people/deactivate", (ctx) => {
    const { person } = signedIn(services, ctx);
    admin(person);
    const target = state.person(person.companyId, String(ctx.json().personId ?? ""));
    if (!target) throw new HttpError(404, "That person is not in this company.", "not_found");
    if (target.id === person.id) throw new HttpError(409, "You cannot remove yourself.", "self");
    replacePerson(state, { ...target, deactivatedAt: state.nowIso(), isAdmin: false });
    for (const session of state.sessions.values()) {
      if (session.companyId === target.companyId && session.personId === target.id) {
        session.revoked = true;
        services.live.drop(session.token);
      }
    }
    services.live.bump(person.companyId);
    return { status: 200, body: { deactivated: true } };
  });

  // -- Subjects ----------------------------------------------------------------------------------------------

  router.on("POST", "/areas", (ctx) => {
    const { person } = signedIn(services, ctx);
    member(person);
    const body = ctx.json();
    // A repeat of a create whose answer was lost gets the subject it made.
    const id =
      typeof body.id === "string" && /^a_[0-9A-HJKMNP-TV-Z]{26}$/.test(body.id) ? body.id : newId("a", state.now());
    if (state.areas.some((a) => a.id === id)) {
      const held = state.areas.find((a) => a.id === id)!;
      if (held.companyId !== person.companyId)
        throw new HttpError(409, "This subject id is already taken.", "id_taken");
      return { status: 200, body: { area: held } };
    }
    const parentId = typeof body.parentId === "string" ? areaOf(state, person, body.parentId).id : null;
    const label = name(body.name, "subject name");
    if (siblingNameTaken(state, person.companyId, parentId, label)) {
      throw new HttpError(409, "A subject with this name already exists in this group.", "name_taken");
    }
    // Without owners the structure comes first: someone (the creator by default) backs the subject up.
    const ownerIds = activePeople(
      state,
      person.companyId,
      body.ownerIds === undefined ? [person.id] : textList(body.ownerIds, "ownerIds", 100),
    );
    const fallbackId =
      body.fallbackId === null
        ? null
        : typeof body.fallbackId === "string"
          ? activePeople(state, person.companyId, [body.fallbackId])[0]!
          : ownerIds.length === 0
            ? person.id
            : null;
    if (body.catchAll === true) admin(person);
    const area: Area = {
      id,
      companyId: person.companyId,
      name: label,
      aliases: [],
      ownerId: ownerIds[0] ?? null,
      ownerIds,
      fallbackId,
      parentId,
      archivedAt: null,
      ...(body.catchAll === true ? { catchAll: true } : {}),
    };
    if (area.catchAll) {
      state.areas = state.areas.map((a) =>
        a.companyId === person.companyId && a.catchAll ? { ...a, catchAll: false } : a,
      );
    }
    state.areas.push(area);
    state.mapChanged(person.companyId);
    services.live.bump(person.companyId);
    return { status: 200, body: { area } };
  });

  router.on("POST", "/areas/owner", (ctx) => {
    const { person } = signedIn(services, ctx);
    member(person);
    const body = ctx.json();
    const area = areaOf(state, person, body.areaId);
    ownerOrAdmin(person, area);
    if (body.expectedOwnerIds !== undefined) {
      const expected = textList(body.expectedOwnerIds, "expectedOwnerIds").slice().sort();
      const current = areaOwners(area).slice().sort();
      if (expected.join(",") !== current.join(",")) {
        throw new HttpError(409, "The owners of this subject changed. Review them and try again.", "owners_changed");
      }
    }
    const ownerIds = activePeople(state, person.companyId, textList(body.ownerIds ?? [], "ownerIds", 100));
    if (ownerIds.length === 0) throw new HttpError(422, "A subject needs an owner.", "invalid_owner");
    for (const id of ownerIds) {
      const owner = state.person(person.companyId, id)!;
      if (owner.membershipKind === "collaborator" && !(owner.subjectAccessIds ?? []).includes(area.id)) {
        throw new HttpError(409, "Grant collaborators access to this subject before assigning ownership.", "no_access");
      }
    }
    const previousOwnerId = area.ownerId;
    replaceArea(state, { ...area, ownerId: ownerIds[0]!, ownerIds });
    services.live.bump(person.companyId);
    return { status: 200, body: { previousOwnerId, notified: false } };
  });

  router.on("POST", "/areas/rename", (ctx) => {
    const { person } = signedIn(services, ctx);
    member(person);
    const body = ctx.json();
    const area = areaOf(state, person, body.areaId);
    ownerOrAdmin(person, area);
    const label = name(body.name, "subject name");
    if (siblingNameTaken(state, person.companyId, area.parentId ?? null, label, area.id)) {
      throw new HttpError(409, "That subject name is already used within this group.", "name_taken");
    }
    const next: Area = { ...area, name: label };
    if (body.catchAll !== undefined) {
      if (body.catchAll === true) {
        if (!person.isAdmin) admin(person);
        state.areas = state.areas.map((a) =>
          a.companyId === person.companyId && a.catchAll ? { ...a, catchAll: false } : a,
        );
        next.catchAll = true;
      } else next.catchAll = false;
    }
    if (body.cadence !== undefined) {
      if (!(AREA_CADENCES as readonly string[]).includes(String(body.cadence)))
        throw new HttpError(422, "That cadence is not known.", "invalid");
      next.cadence = body.cadence as AreaCadence;
    }
    const area2 = replaceArea(state, next);
    services.live.bump(person.companyId);
    return { status: 200, body: { area: area2 } };
  });

  router.on("POST", "/areas/move", (ctx) => {
    const { person } = signedIn(services, ctx);
    member(person);
    const body = ctx.json();
    const area = areaOf(state, person, body.areaId);
    ownerOrAdmin(person, area);
    const parentId = body.parentId === null ? null : areaOf(state, person, body.parentId).id;
    for (let at: string | null = parentId; at !== null; at = state.areas.find((a) => a.id === at)?.parentId ?? null) {
      if (at === area.id) throw new HttpError(409, "A subject cannot move inside itself.", "cycle");
    }
    const next = replaceArea(state, { ...area, parentId });
    services.live.bump(person.companyId);
    return { status: 200, body: { area: next } };
  });

  router.on("POST", "/areas/archive", (ctx) => {
    const { person } = signedIn(services, ctx);
    member(person);
    const body = ctx.json();
    const area = areaOf(state, person, body.areaId);
    ownerOrAdmin(person, area);
    if (state.companyAreas(person.companyId).some((a) => a.parentId === area.id && a.archivedAt == null)) {
      throw new HttpError(409, "Move or archive the subjects inside it first.", "has_children");
    }
    const open = [...state.items.values()].filter((i) => i.areaId === area.id && i.state !== "done");
    if (open.some((i) => i.visibility === "private")) {
      throw new HttpError(
        409,
        "Open private requests must be finished before this subject is archived.",
        "private_open",
      );
    }
    if (body.moveOpenTo !== undefined) {
      const target = areaOf(state, person, body.moveOpenTo);
      if (target.archivedAt != null || target.id === area.id)
        throw new HttpError(404, "This subject is no longer available.", "not_found");
      for (const item of open) moveItemTo(services, item, target, person.id);
    }
    const next = replaceArea(state, { ...area, archivedAt: state.nowIso() });
    services.live.bump(person.companyId);
    return { status: 200, body: { area: next } };
  });

  router.on("POST", "/areas/restore", (ctx) => {
    const { person } = signedIn(services, ctx);
    member(person);
    const area = areaOf(state, person, ctx.json().areaId);
    ownerOrAdmin(person, area);
    const next = replaceArea(state, { ...area, archivedAt: null });
    services.live.bump(person.companyId);
    return { status: 200, body: { area: next } };
  });

  router.on("POST", "/areas/fallback", (ctx) => {
    const { person } = signedIn(services, ctx);
    member(person);
    const body = ctx.json();
    const area = areaOf(state, person, body.areaId);
    ownerOrAdmin(person, area);
    const fallbackId =
      body.fallbackId === null ? null : activePeople(state, person.companyId, [String(body.fallbackId)])[0]!;
    const next = replaceArea(state, { ...area, fallbackId });
    services.live.bump(person.companyId);
    return { status: 200, body: { area: next } };
  });

  router.on("POST", "/areas/removal-preview", (ctx) => {
    const { person } = signedIn(services, ctx);
    member(person);
    const area = areaOf(state, person, ctx.json().areaId);
    ownerOrAdmin(person, area);
    const inside = state
      .companyAreas(person.companyId)
      .filter((a) => a.parentId === area.id && a.archivedAt == null).length;
    const items = [...state.items.values()].filter((i) => i.areaId === area.id);
    const open = items.filter((i) => i.state !== "done");
    return {
      status: 200,
      body: {
        open: open.length,
        done: items.length - open.length,
        inside,
        privateOpen: open.filter((i) => i.visibility === "private").length,
      },
    };
  });

  router.on("GET", "/areas/suggestions", (ctx) => {
    const { person } = signedIn(services, ctx);
    member(person);
    // Who finished work in a subject they do not own yet: the owner offers.
    const counts = new Map<string, { areaId: string; personId: string; count: number }>();
    for (const item of state.items.values()) {
      if (item.companyId !== person.companyId || item.state !== "done" || !item.areaId || !item.ownerId) continue;
      const area = state.areas.find((a) => a.id === item.areaId);
      if (!area || areaOwners(area).includes(item.ownerId)) continue;
      const key = `${item.areaId}:${item.ownerId}`;
      const entry = counts.get(key) ?? { areaId: item.areaId, personId: item.ownerId, count: 0 };
      entry.count += 1;
      counts.set(key, entry);
    }
    return { status: 200, body: { suggestions: [...counts.values()].filter((e) => e.count >= 2) } };
  });

  const splitOf = (person: Person, areaId: unknown) => {
    const area = areaOf(state, person, areaId);
    ownerOrAdmin(person, area);
    const split = state.splits.find((x) => x.companyId === person.companyId && x.areaId === area.id);
    if (!split) throw new HttpError(404, "That suggestion is no longer available.", "not_found");
    return { area, split };
  };

  // Deciding all of a split, or its last sub-subject, removes it.
  const settleSplit = (split: SplitRecord, names: string[], accepted: boolean) => {
    split.children = split.children.filter((c) => !names.includes(c.name));
    if (accepted) split.accepted.push(...names);
    if (split.children.length === 0) state.splits = state.splits.filter((x) => x !== split);
    state.tick();
  };

  router.on("POST", "/areas/split/accept", (ctx) => {
    const { person } = signedIn(services, ctx);
    member(person);
    const body = ctx.json();
    const { area, split } = splitOf(person, body.areaId);
    const chosen = body.name === undefined ? split.children : split.children.filter((c) => c.name === body.name);
    if (chosen.length === 0) throw new HttpError(404, "That suggestion is no longer available.", "not_found");
    let created = 0;
    for (const child of chosen) {
      if (siblingNameTaken(state, person.companyId, area.id, child.name)) continue;
      const owners = child.ownerIds.filter((id) => state.person(person.companyId, id)?.deactivatedAt === null);
      const ownerIds = owners.length > 0 ? owners : areaOwners(area);
      const sub: Area = {
        id: newId("a", state.now()),
        companyId: person.companyId,
        name: child.name,
        aliases: [],
        ownerId: ownerIds[0] ?? null,
        ownerIds,
        fallbackId: area.fallbackId,
        parentId: area.id,
        archivedAt: null,
      };
      state.areas.push(sub);
      created++;
      for (const itemId of child.itemIds) {
        const item = state.items.get(itemId);
        if (item && item.companyId === person.companyId && item.areaId === area.id && item.state !== "done")
          moveItemTo(services, item, sub, person.id);
      }
    }
    settleSplit(
      split,
      chosen.map((c) => c.name),
      true,
    );
    state.mapChanged(person.companyId);
    services.live.bump(person.companyId);
    return { status: 200, body: { created } };
  });

  router.on("POST", "/areas/split/dismiss", (ctx) => {
    const { person } = signedIn(services, ctx);
    member(person);
    const body = ctx.json();
    const { split } = splitOf(person, body.areaId);
    const names = body.name === undefined ? split.children.map((c) => c.name) : [String(body.name)];
    settleSplit(split, names, false);
    services.live.bump(person.companyId);
    return { status: 200, body: { dismissed: true } };
  });

  router.on("GET", "/export", (ctx) => {
    const { person } = signedIn(services, ctx);
    admin(person);
    const items = [...state.items.values()].filter((i) => i.companyId === person.companyId);
    return {
      status: 200,
      body: {
        company: state.settingsOf(person.companyId),
        people: state.companyPeople(person.companyId),
        areas: state.companyAreas(person.companyId),
        items,
        events: state.events.filter((e) => items.some((i) => i.id === e.event.itemId)).map((e) => e.event),
      },
    };
  });

  router.on("POST", "/setup/draft-map", (ctx) => {
    const description = text(ctx.json().description, "description", 4000);
    // The stand-in reads subjects off the description's own list: "sales, support and billing".
    const names = description
      .split(/,|;|\n|\band\b/i)
      .map((part) => cutToUnits(trimText(part), NAME_MAX))
      .filter((part) => part !== "" && part.split(/\s+/).length <= 4);
    const unique = [...new Map(names.map((n) => [n.toLowerCase(), n])).values()].slice(0, 12);
    return {
      status: 200,
      body: { subjects: unique.map((n) => ({ name: n[0]!.toUpperCase() + n.slice(1), group: null })) },
    };
  });

  router.on("POST", "/settings", (ctx) => {
    const { person } = signedIn(services, ctx);
    admin(person);
    const body = ctx.json();
    const company = state.companies.get(person.companyId)!;
    if (body.name !== undefined) company.name = name(body.name, "company name");
    if (body.timezone !== undefined) company.timezone = text(body.timezone, "timezone", 64);
    if (body.batchWindows !== undefined) company.batchWindows = textList(body.batchWindows, "batchWindows", 24);
    state.settingsChanged(person.companyId);
    services.live.bump(person.companyId);
    return { status: 200, body: { settings: state.settingsOf(person.companyId) } };
  });

  // -- Preferences, pictures, away -----------------------------------------------------------------------------

  const prefsOf = (person: Person) =>
    state.preferences.get(`${person.companyId}:${person.id}`) ?? {
      workEmail: true,
      replyEmail: true,
      focusHours: null,
    };
  const prefsAnswer = (person: Person) => ({
    preferences: prefsOf(person),
    available: true,
    delivery: { pending: 0, accepted: 0, unknown: 0, failed: 0 },
  });

  router.on("GET", "/notification-preferences", (ctx) => ({
    status: 200,
    body: prefsAnswer(signedIn(services, ctx).person),
  }));

  router.on("POST", "/notification-preferences", (ctx) => {
    const { person } = signedIn(services, ctx);
    const body = ctx.json();
    if (typeof body.workEmail !== "boolean" || typeof body.replyEmail !== "boolean") {
      throw new HttpError(422, "Those preferences could not be read.", "invalid");
    }
    const focusHours =
      body.focusHours === undefined
        ? prefsOf(person).focusHours
        : body.focusHours === null
          ? null
          : validFocusHours(body.focusHours);
    if (body.focusHours != null && focusHours === null)
      throw new HttpError(422, "Those focus hours could not be read.", "invalid");
    state.preferences.set(`${person.companyId}:${person.id}`, {
      workEmail: body.workEmail,
      replyEmail: body.replyEmail,
      focusHours,
    });
    return { status: 200, body: prefsAnswer(person) };
  });

  const IMAGE_TYPES = new Set(["image/webp", "image/jpeg", "image/png"]);
  const IMAGE_MAX = 5 * 1024 * 1024;

  router.on("PUT", "/profile-image", (ctx) => {
    const { person } = signedIn(services, ctx);
    const type = String(ctx.headers["content-type"] ?? "");
    if (!IMAGE_TYPES.has(type) || ctx.bytes.length === 0 || ctx.bytes.length > IMAGE_MAX) {
      throw new HttpError(422, "That picture could not be used.", "invalid_image");
    }
    state.avatars.set(`${person.companyId}:${person.id}`, { data: Buffer.from(ctx.bytes), contentType: type });
    const avatarVersion = `v${state.cursor + 1}`;
    replacePerson(state, { ...person, avatarVersion });
    services.live.bump(person.companyId);
    return { status: 200, body: { avatarVersion } };
  });

  router.on("GET", "/people/:personId/profile-image", (ctx) => {
    const { person } = signedIn(services, ctx);
    const pictured = state.person(person.companyId, ctx.params.personId ?? "");
    const image = pictured ? state.avatars.get(`${pictured.companyId}:${pictured.id}`) : undefined;
    if (!pictured || !image) throw new HttpError(404, "That picture is not available.", "not_found");
    return { status: 200, raw: image };
  });

  router.on("DELETE", "/profile-image", (ctx) => {
    const { person } = signedIn(services, ctx);
    state.avatars.delete(`${person.companyId}:${person.id}`);
    replacePerson(state, { ...person, avatarVersion: null });
    services.live.bump(person.companyId);
    return { status: 200, body: { avatarVersion: null } };
  });

  router.on("PUT", "/company/logo", (ctx) => {
    const { person } = signedIn(services, ctx);
    admin(person);
    const type = String(ctx.headers["content-type"] ?? "");
    if (!IMAGE_TYPES.has(type) || ctx.bytes.length === 0 || ctx.bytes.length > IMAGE_MAX) {
      throw new HttpError(422, "That picture could not be used.", "invalid_image");
    }
    const company = state.companies.get(person.companyId)!;
    company.logo = Buffer.from(ctx.bytes);
    company.logoVersion = `v${state.settingsChanged(person.companyId)}`;
    return { status: 200, body: { logoVersion: company.logoVersion } };
  });

  router.on("DELETE", "/company/logo", (ctx) => {
    const { person } = signedIn(services, ctx);
    admin(person);
    const company = state.companies.get(person.companyId)!;
    company.logo = null;
    company.logoVersion = null;
    state.settingsChanged(person.companyId);
    return { status: 200, body: { logoVersion: null } };
  });

  router.on("GET", "/coverage/me", (ctx) => {
    const { person } = signedIn(services, ctx);
    return { status: 200, body: { away: state.coverage.get(`${person.companyId}:${person.id}`) ?? null } };
  });

  router.on("POST", "/coverage", (ctx) => {
    const { person } = signedIn(services, ctx);
    const body = ctx.json();
    const toAt = text(body.toAt, "toAt", 64);
    const coveredById =
      body.coveredById === null ? null : activePeople(state, person.companyId, [String(body.coveredById)])[0]!;
    const away = { toAt, coveredById };
    state.coverage.set(`${person.companyId}:${person.id}`, away);
    return { status: 200, body: { away } };
  });

  router.on("DELETE", "/coverage", (ctx) => {
    const { person } = signedIn(services, ctx);
    state.coverage.delete(`${person.companyId}:${person.id}`);
    return { status: 200, body: { away: null } };
  });

  router.on("GET", "/invite-link", (ctx) => {
    const { person } = signedIn(services, ctx);
    return { status: 200, body: { url: state.companies.get(person.companyId)?.inviteLink?.url ?? null } };
  });

  router.on("POST", "/invite-link", (ctx) => {
    const { person } = signedIn(services, ctx);
    admin(person);
    const company = state.companies.get(person.companyId)!;
    company.inviteLink = {
      url: `http://localhost:5173/join#${newId("join", state.now())}`,
      expiresAt: new Date(state.now() + 30 * 86_400_000).toISOString(),
    };
    return { status: 200, body: { ...company.inviteLink } };
  });

  // -- Self-building map ---------------------------------------------------------------------------------------

  const suggestAreas = (person: Person, body: Record<string, unknown>): Area[] => {
    const live = state.companyAreas(person.companyId).filter((a) => a.archivedAt == null && a.catchAll !== true);
    if (Array.isArray(body.areaIds) && body.areaIds.length > 0) {
      return textList(body.areaIds, "areaIds", 20).map((id) => areaOf(state, person, id));
    }
    const words = [body.title, body.text].filter((v) => typeof v === "string").join(" ");
    return semanticRank(words, live)
      .filter((r) => r.score > 0)
      .slice(0, 3)
      .map((r) => live.find((a) => a.id === r.areaId)!);
  };

  const preview = (person: Person, area: Area, body: Record<string, unknown>): PlacementRecord => ({
    id: newId("pl", state.now()),
    companyId: person.companyId,
    personId: person.id,
    kind: "existing",
    areaId: area.id,
    areaName: area.name,
    title: typeof body.title === "string" ? cutToUnits(trimText(body.title), 60) : null,
    text: typeof body.text === "string" ? cutToUnits(trimText(body.text), 500) : null,
    status: "pending",
    approverIds: areaOwners(area).filter((id) => id !== person.id),
    createdAt: state.nowIso(),
    decidedAt: null,
    decidedById: null,
  });

  router.on("POST", "/placement/preview", (ctx) => {
    const { person } = signedIn(services, ctx);
    const body = ctx.json();
    return { status: 200, body: { suggestions: suggestAreas(person, body).map((a) => preview(person, a, body)) } };
  });

  router.on("POST", "/placement/submit", (ctx) => {
    const { person } = signedIn(services, ctx);
    const body = ctx.json();
    if (typeof body.title === "string") {
      const title = cutToUnits(trimText(body.title), 60);
      replacePerson(state, { ...person, ...(title === "" ? {} : { title }) });
    }
    for (const p of state.placements) {
      if (p.personId === person.id && p.companyId === person.companyId && p.status === "pending") {
        p.status = "withdrawn";
        p.decidedAt = state.nowIso();
        p.decidedById = person.id;
      }
    }
    const made = suggestAreas(person, body).map((a) => preview(person, a, body));
    state.placements.push(...made);
    state.tick();
    services.live.bump(person.companyId);
    return { status: 200, body: { suggestions: made } };
  });

  const decide = (
    personToken: ReturnType<typeof signedIn>,
    id: string,
    status: PlacementRecord["status"],
    asCoOwner: boolean,
  ) => {
    const { person } = personToken;
    const placement = state.placements.find((p) => p.id === id && p.companyId === person.companyId);
    if (!placement) throw new HttpError(404, "That suggestion is no longer available.", "not_found");
    if (placement.status !== "pending") throw new HttpError(409, "That suggestion was already decided.", "decided");
    if (status === "withdrawn") {
      if (placement.personId !== person.id)
        throw new HttpError(403, "Only the person who made it can take it back.", "forbidden");
    } else if (!placement.approverIds.includes(person.id) && !(person.isAdmin && placement.personId !== person.id)) {
      throw new HttpError(403, "Only a subject owner or an admin can decide this.", "forbidden");
    }
    if (status === "accepted" && placement.areaId) {
      const area = state.areas.find((a) => a.id === placement.areaId)!;
      const ownerIds = asCoOwner ? [...new Set([...areaOwners(area), placement.personId])] : [placement.personId];
      replaceArea(state, { ...area, ownerId: ownerIds[0]!, ownerIds });
    }
    placement.status = status;
    placement.decidedAt = state.nowIso();
    placement.decidedById = person.id;
    state.tick();
    services.live.bump(person.companyId);
    return { status: 200, body: { placement: { ...placement } } };
  };

  router.on("POST", "/placement/:id/accept", (ctx) =>
    decide(signedIn(services, ctx), ctx.params.id!, "accepted", ctx.json().asCoOwner === true),
  );
  router.on("POST", "/placement/:id/decline", (ctx) =>
    decide(signedIn(services, ctx), ctx.params.id!, "declined", false),
  );
  router.on("POST", "/placement/:id/withdraw", (ctx) =>
    decide(signedIn(services, ctx), ctx.params.id!, "withdrawn", false),
  );
}
