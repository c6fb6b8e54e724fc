// The People area: the people list and the join-link card.
export { People, orderPeople, type PeopleProps } from "./People";
export { TeamJoinCard, type TeamJoinCardProps } from "./TeamJoinCard";
export { PeoplePlace, type PeoplePlaceProps } from "./PeoplePlace";
export { parseEmails } from "./emails";
