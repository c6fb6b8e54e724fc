// Build constants compiled into the client's scripts (set by the build; the defaults are a development build's).
declare const __ORVANET_API_ORIGIN__: string | undefined;
declare const __ORVANET_CONNECTED_ONLY__: boolean | undefined;
declare const __ORVANET_UPDATES__: boolean | undefined;
declare const __ORVANET_TALKS__: boolean | undefined;
declare const __ORVANET_PRESENCE__: boolean | undefined;
declare const __ORVANET_WEB_DOMAIN__: string | undefined;
declare const __ORVANET_UPDATE_FEED__: string | undefined;
declare const __ORVANET_UPDATE_PUBKEY__: string | undefined;

export const API_ORIGIN: string =
  typeof __ORVANET_API_ORIGIN__ === "string" ? __ORVANET_API_ORIGIN__ : "http://localhost:8080";
export const CONNECTED_ONLY: boolean =
  typeof __ORVANET_CONNECTED_ONLY__ === "boolean" ? __ORVANET_CONNECTED_ONLY__ : true;
export const UPDATES_OFFERED: boolean = typeof __ORVANET_UPDATES__ === "boolean" ? __ORVANET_UPDATES__ : true;
export const TALKS_ENABLED: boolean = typeof __ORVANET_TALKS__ === "boolean" ? __ORVANET_TALKS__ : true;
export const PRESENCE_ENABLED: boolean = typeof __ORVANET_PRESENCE__ === "boolean" ? __ORVANET_PRESENCE__ : true;
/** The maker's web domain; the update feed must live on it. */
export const WEB_DOMAIN: string = typeof __ORVANET_WEB_DOMAIN__ === "string" ? __ORVANET_WEB_DOMAIN__ : "orvanet.com";
/** The same feed address and signing key the shell is built with; without them no feed is ever asked. */
export const UPDATE_FEED: string | undefined =
  typeof __ORVANET_UPDATE_FEED__ === "string" ? __ORVANET_UPDATE_FEED__ : undefined;
export const UPDATE_PUBKEY: string | undefined =
  typeof __ORVANET_UPDATE_PUBKEY__ === "string" ? __ORVANET_UPDATE_PUBKEY__ : undefined;
