// Build constants compiled into the client's scripts (set by the build; the defaults are a development build's).
declare const __ORVANET_API_ORIGIN__: string | undefined;
declare const __ORVANET_WEB_ORIGIN__: string | undefined;
declare const __ORVANET_CONNECTED_ONLY__: boolean | undefined;
declare const __ORVANET_UPDATES__: boolean | undefined;
declare const __ORVANET_TALKS__: boolean | undefined;
declare const __ORVANET_PRESENCE__: boolean | undefined;

export const API_ORIGIN: string = typeof __ORVANET_API_ORIGIN__ === "string" ? __ORVANET_API_ORIGIN__ : "http://localhost:8080";
export const WEB_ORIGIN: string = typeof __ORVANET_WEB_ORIGIN__ === "string" ? __ORVANET_WEB_ORIGIN__ : "https://app.orvanet.com";
export const CONNECTED_ONLY: boolean = typeof __ORVANET_CONNECTED_ONLY__ === "boolean" ? __ORVANET_CONNECTED_ONLY__ : true;
export const UPDATES_OFFERED: boolean = typeof __ORVANET_UPDATES__ === "boolean" ? __ORVANET_UPDATES__ : true;
export const TALKS_ENABLED: boolean = typeof __ORVANET_TALKS__ === "boolean" ? __ORVANET_TALKS__ : false;
export const PRESENCE_ENABLED: boolean = typeof __ORVANET_PRESENCE__ === "boolean" ? __ORVANET_PRESENCE__ : true;
