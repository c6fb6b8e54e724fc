// The service calls the company actions use, as one object so that tests hand in a fake service.
import * as api from "../api";

export interface CompanyApi {
  getMap: typeof api.getMap;
  addArea: typeof api.addArea;
  renameArea: typeof api.renameArea;
  moveArea: typeof api.moveArea;
  archiveArea: typeof api.archiveArea;
  restoreArea: typeof api.restoreArea;
  removalPreview: typeof api.removalPreview;
  setAreaOwner: typeof api.setAreaOwner;
  setFallback: typeof api.setFallback;
  ownerSuggestions: typeof api.ownerSuggestions;
  acceptSplit: typeof api.acceptSplit;
  dismissSplit: typeof api.dismissSplit;
  acceptPlacement: typeof api.acceptPlacement;
  declinePlacement: typeof api.declinePlacement;
  invitePeople: typeof api.invitePeople;
  setPersonAccess: typeof api.setPersonAccess;
  setPersonAdmin: typeof api.setPersonAdmin;
  deactivate: typeof api.deactivate;
  saveSettings: typeof api.saveSettings;
  exportCompany: typeof api.exportCompany;
  renameSelf: typeof api.renameSelf;
  setProfilePhoto: typeof api.setProfilePhoto;
  setCompanyLogo: typeof api.setCompanyLogo;
}

/** The real service. */
export const serviceApi: CompanyApi = {
  getMap: api.getMap,
  addArea: api.addArea,
  renameArea: api.renameArea,
  moveArea: api.moveArea,
  archiveArea: api.archiveArea,
  restoreArea: api.restoreArea,
  removalPreview: api.removalPreview,
  setAreaOwner: api.setAreaOwner,
  setFallback: api.setFallback,
  ownerSuggestions: api.ownerSuggestions,
  acceptSplit: api.acceptSplit,
  dismissSplit: api.dismissSplit,
  acceptPlacement: api.acceptPlacement,
  declinePlacement: api.declinePlacement,
  invitePeople: api.invitePeople,
  setPersonAccess: api.setPersonAccess,
  setPersonAdmin: api.setPersonAdmin,
  deactivate: api.deactivate,
  saveSettings: api.saveSettings,
  exportCompany: api.exportCompany,
  renameSelf: api.renameSelf,
  setProfilePhoto: api.setProfilePhoto,
  setCompanyLogo: api.setCompanyLogo,
};
