// Getting in: codes and link tokens by e-mail, the company question, entry tickets, sessions and sign-out.
import { trimText } from "@orvanet/shared";
import { HttpError, text, type Router } from "./http";
import { newSecret, sixDigits, type ServiceState, type TicketRecord } from "./model";
import type { Services } from "./work";

const CODE_MS = 15 * 60 * 1000;
const TICKET_MS = 15 * 60 * 1000;
const MAX_TRIES = 5;
const EMAIL = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;

export function normalEmail(value: unknown): string {
  const email = trimText(text(value, "email", 320)).toLowerCase();
  if (!EMAIL.test(email)) throw new HttpError(422, "Enter a valid e-mail address.", "invalid_email");
  return email;
}

function memberships(state: ServiceState, email: string) {
  return state.people.filter((p) => p.email.toLowerCase() === email && p.deactivatedAt == null);
}

function sessionAnswer(record: { token: string; companyId: string; personId: string; expiresAt: string }) {
  return { token: record.token, companyId: record.companyId, personId: record.personId, expiresAt: record.expiresAt };
}

function newTicket(state: ServiceState, email: string, companyIds: string[]): TicketRecord {
  const ticket: TicketRecord = {
    ticket: newSecret(43),
    email,
    validUntil: state.now() + TICKET_MS,
    companyIds,
    used: false,
  };
  state.tickets.set(ticket.ticket, ticket);
  return ticket;
}

function liveTicket(state: ServiceState, value: unknown): TicketRecord {
  const ticket = typeof value === "string" ? state.tickets.get(value) : undefined;
  if (!ticket || ticket.used || ticket.validUntil <= state.now()) {
    throw new HttpError(401, "That sign-in has expired. Ask for a new code.", "ticket_expired");
  }
  return ticket;
}

function choices(state: ServiceState, ticket: TicketRecord) {
  return ticket.companyIds.map((companyId) => ({ companyId, name: state.companies.get(companyId)?.name ?? "" }));
}

/** Issues the sign-in code for an address and prints it, as a mail would carry it. */
export function issueCode(services: Services, email: string, reusable = false): { code: string; linkToken: string } {
  const { state } = services;
  const record = {
    email,
    code: sixDigits(),
    linkToken: newSecret(43),
    validUntil: reusable ? Number.MAX_SAFE_INTEGER : state.now() + CODE_MS,
    reusable,
    tries: 0,
  };
  state.codes.set(email, record);
  return { code: record.code, linkToken: record.linkToken };
}

const PROVIDER_NAMES: Record<string, string> = { google: "Google", microsoft: "Microsoft" };

const escapeHtml = (value: string) =>
  value.replace(/[&<>"']/g, (c) => ({ "&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;", "'": "&#39;" })[c]!);

function providerPage(provider: string, chooser: boolean, body: string): string {
  const name = PROVIDER_NAMES[provider]!;
  return `<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>${name} sign-in (local stand-in)</title></head>
<body><main>
<h1>${name} sign-in</h1>
<p>This page stands in for ${name} on the local service.</p>
${body}
<form method="get" action="/auth/${provider}">
${chooser ? '<input type="hidden" name="chooser" value="1">' : ""}
<label>Email <input type="email" name="email" required autocomplete="email"></label>
<button type="submit">Continue</button>
</form>
</main></body></html>`;
}

function returnPage(provider: string, address: string): string {
  const name = PROVIDER_NAMES[provider]!;
  const target = escapeHtml(address);
  return `<!doctype html>
<html lang="en"><head><meta charset="utf-8"><meta http-equiv="refresh" content="0;url=${target}">
<title>${name} sign-in (local stand-in)</title></head>
<body><main><p><a href="${target}">Return to Orvanet</a></p></main></body></html>`;
}

/**
 * The provider's sign-in page, stood in for: it asks for the address and sends the browser back to the client's
 * "/signin" with a ticket (with `chooser=1`: the client asks which company) or a provider session token.
 */
function providerRoute(router: Router, services: Services, provider: string, appOrigin: string): void {
  const { state } = services;
  router.on("GET", `/auth/${provider}`, (ctx) => {
    const chooser = ctx.query.get("chooser") === "1";
    const given = ctx.query.get("email");
    if (given === null) return { status: 200, body: providerPage(provider, chooser, "") };
    const email = trimText(given).toLowerCase();
    const held = EMAIL.test(email) ? memberships(state, email) : [];
    if (held.length === 0) {
      return {
        status: 200,
        body: providerPage(provider, chooser, '<p role="alert">No company uses this address.</p>'),
      };
    }
    if (chooser) {
      const ticket = newTicket(
        state,
        email,
        held.map((p) => p.companyId),
      );
      return { status: 200, body: returnPage(provider, `${appOrigin}/signin#ticket=${ticket.ticket}`) };
    }
    const person = held[0]!;
    const session = state.mintSession(person.companyId, person.id);
    return { status: 200, body: returnPage(provider, `${appOrigin}/signin#token=${session.token}&flow=oauth`) };
  });
}

/** Where the stand-in provider pages send the browser back to: the client's origin (the development server). */
export const DEFAULT_APP_ORIGIN = "http://localhost:5173";

export function authRoutes(router: Router, services: Services, appOrigin: string = DEFAULT_APP_ORIGIN): void {
  const { state } = services;
  for (const provider of Object.keys(PROVIDER_NAMES)) providerRoute(router, services, provider, appOrigin);

  router.on("POST", "/funnel", (ctx) => {
    const body = ctx.json();
    if (typeof body.step !== "string") throw new HttpError(422, "Give a step.", "invalid_step");
    services.state.funnel.push({ step: body.step, detail: body.detail ?? {}, at: state.nowIso() });
    return { status: 204 };
  });

  router.on("GET", "/auth/providers", () => ({
    status: 200,
    body: { ...state.providers, oauth: [...state.providers.oauth] },
  }));

  router.on("POST", "/auth/link", (ctx) => {
    const body = ctx.json();
    const email = normalEmail(body.email);
    const held = state.codes.get(email);
    // The demo address keeps its printed code; every other address gets a new one.
    const { code } = held?.reusable ? held : issueCode(services, email);
    services.log(`Sign-in code for ${email}: ${code}`);
    return { status: 200, body: { sent: true } };
  });

  router.on("POST", "/auth/redeem", (ctx) => {
    const body = ctx.json();
    let email: string;
    if (typeof body.code === "string") {
      email = normalEmail(body.email);
      const record = state.codes.get(email);
      if (!record || record.validUntil <= state.now() || record.tries >= MAX_TRIES) {
        throw new HttpError(401, "That sign-in has expired. Ask for a new code.", "code_expired");
      }
      if (record.code !== body.code) {
        record.tries += 1;
        throw new HttpError(401, "That code is not right. Check it and try again.", "invalid_code");
      }
      if (!record.reusable) state.codes.delete(email);
    } else {
      const token = typeof body.token === "string" ? body.token : "";
      const record = [...state.codes.values()].find((r) => r.linkToken === token);
      if (!record || token === "" || record.validUntil <= state.now()) {
        throw new HttpError(401, "That sign-in link has expired. Ask for a new one.", "link_expired");
      }
      email = record.email;
      if (!record.reusable) state.codes.delete(email);
    }
    const chooser = body.chooser === true;
    const held = memberships(state, email);
    if (held.length === 0) {
      if (!chooser) throw new HttpError(404, "No company uses this address.", "no_company");
      const ticket = newTicket(state, email, []);
      const invited = state.people.filter(
        (p) => p.email.toLowerCase() === email && p.joinedAt === null && p.deactivatedAt == null,
      );
      return {
        status: 200,
        body: {
          entry: true,
          email,
          ticket: ticket.ticket,
          expiresAt: new Date(ticket.validUntil).toISOString(),
          choose: [],
          invitations: invited.map((p) => ({
            companyId: p.companyId,
            name: state.companies.get(p.companyId)?.name ?? "",
            membershipKind: p.membershipKind ?? "member",
          })),
        },
      };
    }
    if (held.length === 1 || !chooser) {
      const person = held[0]!;
      return { status: 200, body: sessionAnswer(state.mintSession(person.companyId, person.id)) };
    }
    const ticket = newTicket(
      state,
      email,
      held.map((p) => p.companyId),
    );
    return {
      status: 200,
      body: {
        choose: choices(state, ticket),
        ticket: ticket.ticket,
        expiresAt: new Date(ticket.validUntil).toISOString(),
      },
    };
  });

  router.on("POST", "/auth/choose", (ctx) => {
    const body = ctx.json();
    const ticket = liveTicket(state, body.ticket);
    if (body.companyId === undefined) {
      return {
        status: 200,
        body: {
          choose: choices(state, ticket),
          ticket: ticket.ticket,
          expiresAt: new Date(ticket.validUntil).toISOString(),
        },
      };
    }
    const companyId = text(body.companyId, "companyId", 128);
    const allowed =
      ticket.companyIds.includes(companyId) || memberships(state, ticket.email).some((p) => p.companyId === companyId);
    const person = memberships(state, ticket.email).find((p) => p.companyId === companyId);
    if (!allowed || !person) throw new HttpError(403, "This address is not part of that company.", "not_member");
    ticket.used = true;
    const answer: Record<string, unknown> = sessionAnswer(state.mintSession(companyId, person.id));
    if (body.others === true) {
      answer.others = memberships(state, ticket.email)
        .filter((p) => p.companyId !== companyId)
        .map((p) => ({
          ...sessionAnswer(state.mintSession(p.companyId, p.id)),
          name: state.companies.get(p.companyId)?.name ?? "",
        }));
    }
    return { status: 200, body: answer };
  });

  router.on("POST", "/auth/entry/create", (ctx) => {
    const ticket = liveTicket(state, ctx.json().ticket);
    const token = newSecret(43);
    const validUntil = state.now() + TICKET_MS;
    state.ownerVerifications.set(token, { email: ticket.email, validUntil });
    return {
      status: 200,
      body: { ownerVerificationToken: token, email: ticket.email, expiresAt: new Date(validUntil).toISOString() },
    };
  });

  router.on("GET", "/auth/session", (ctx) => {
    const found = state.sessionOf(ctx.bearer());
    if (!found) throw new HttpError(401, "Your sign-in has expired. Sign in again.", "unauthorized");
    return { status: 200, body: sessionAnswer(found.session) };
  });

  router.on("POST", "/auth/signout", (ctx) => {
    const token = ctx.bearer();
    const session = token ? state.sessions.get(token) : undefined;
    if (session) {
      session.revoked = true;
      services.live.drop(session.token);
    }
    return { status: 200, body: { signedOut: true } };
  });
}
